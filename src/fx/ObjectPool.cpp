/*
 * The Get overloads all end in GetGO, which tries the free list first and instantiates a template
 * only when that yields nothing. Free nodes are keyed by their full node name, templates by the
 * bare template name. Init has to run before the overloads without a parent, or they have no pool
 * root to pass.
 */
#include "fx/ObjectPool.h"

#include <algorithm>

#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "refdata/LocalAssetMgr.h"

void ObjectPool::Init() { m_poolTrans = Node::Create("Pool"); }

Node* ObjectPool::Get(const std::string& templateName, Node* parentTrans, bool isResetPos) {
    return GetGO({}, templateName, parentTrans, isResetPos);
}

Node* ObjectPool::Get(const std::string& templateName, bool isResetPos) {
    return GetGO({}, templateName, PoolTrans(), isResetPos);
}

Node* ObjectPool::Get(const std::string& path, const std::string& templateName, Node* parentTrans, bool isResetPos) {
    return GetGO(path, templateName, parentTrans, isResetPos);
}

Node* ObjectPool::Get(const std::string& path, const std::string& templateName, bool isResetPos) {
    return GetGO(path, templateName, PoolTrans(), isResetPos);
}

Node* ObjectPool::GetGO(const std::string& path, const std::string& templateName, Node* parentTrans, bool isResetPos) {
    // Asking for "MoneyFx" gives the key "MoneyFx(Clone)". The folder is no part of it, so equal
    // names from two folders share one free list.
    m_key.assign(templateName).append("(Clone)");
    Node* node = TakeFree(m_key, parentTrans);
    if (!node) node = Create(path, templateName, parentTrans);
    if (!node) return nullptr;
    if (node->name() != m_key) node->set_name(m_key);  // a node from the free list already has it
    if (isResetPos) {
        node->set_localPosition(glm::vec3(0));
        node->set_localEulerAngles(glm::vec3(0));
    }
    // Activation comes last, so a reused node already has its new parent and any reset placement
    // when it is switched on.
    node->SetActive(true);
    return node;
}

Node* ObjectPool::TakeFree(const std::string& key, Node* parentTrans) {
    auto it = poolDic.find(key);
    if (it == poolDic.end()) return nullptr;
    auto& free = it->second;
    while (!free.empty()) {
        // A free node goes with a parent that someone destroyed; skip what is gone.
        Node* node = free.front().get();
        // Removed before the check, so a dead entry is dropped for good and the loop always ends.
        free.erase(free.begin());
        if (!node || node->destroyPending()) continue;
        node->SetParent(parentTrans, true);
        return node;
    }
    return nullptr;
}

Node* ObjectPool::Create(const std::string& path, const std::string& name, Node* parentTrans) {
    if (auto known = GODic.find(name); known != GODic.end()) return known->second->Instantiate(parentTrans);
    // "Particle" and "MoneyFx" load "Particle/MoneyFx". A failure is not remembered, so the next
    // request tries again.
    const auto asset = LocalAssetMgr::Instance().Load_Prefab(path.empty() ? name : path + "/" + name);
    if (!asset) return nullptr;
    // The loader has parsed and cached the template under its path.
    auto loaded = SceneTemplate::Load(asset->path);
    if (!loaded) return nullptr;
    GODic[name] = loaded;
    return loaded->Instantiate(parentTrans);
}

Node* ObjectPool::Recycle(Node* o, bool isResetParent) {
    if (!o) return nullptr;
    auto& free = poolDic[o->name()];
    // A second hand-back would let two later requests share one node.
    if (std::find(free.begin(), free.end(), Ref<Node>(o)) != free.end()) {
        Log::Warning("ObjectPool: " + o->name() + " is already back in the pool");
    } else {
        free.emplace_back(o);
    }
    // A repeated hand-back still gets here: it is not filed twice, but the node is moved if asked
    // and deactivated.
    if (isResetParent) o->SetParent(PoolTrans(), true);
    o->SetActive(false);
    return o;
}

// Nodes waiting in the free lists stay inactive and are no longer found by Get. One still in use
// starts a new list when it is recycled.
void ObjectPool::Clear() {
    poolDic.clear();
    GODic.clear();
}
