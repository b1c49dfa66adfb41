#pragma once
// Every node spawned at run time comes from here by folder and template name
// and goes back with Recycle; the next request for the same template reuses
// the oldest node handed back instead of creating one.
//
//   Node* fx = ObjectPool::Instance().Get("Particle", "MoneyFx", false);  // MoneyFx(Clone)
//   ...
//   ObjectPool::Instance().Recycle(fx, false);
//
// A node handed out is active and named template + "(Clone)"; that name files
// it when it comes back, so users keep the name. A recycled node keeps its
// parent, placement and component state: whoever takes it next resets what it
// needs. Nothing here destroys a node.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/Node.h"

class SceneTemplate;

class ObjectPool : public Singleton<ObjectPool> {
public:
    // Free nodes by node name, oldest first. A vector, not a deque: a list
    // that is taken from the front and handed back at the end keeps its
    // storage, where a deque would allocate a block every few dozen hand-backs.
    std::map<std::string, std::vector<Ref<Node>>> poolDic;
    // Templates by name alone: the folder of the first request for a name
    // decides which template it stands for from then on.
    std::map<std::string, std::shared_ptr<const SceneTemplate>> GODic;

    // Creates the pool's root node "Pool".
    void Init();
    Node* PoolTrans() const { return m_poolTrans.get(); }
    Node* GetTrans() const { return PoolTrans(); }

    // A node of the template under `parentTrans` (the pool root when not
    // given). A reused node keeps its world placement; a new one has the
    // template's local placement. With `isResetPos` the node sits at local
    // (0, 0, 0) with zero local angles, its scale untouched. Null when the
    // template cannot be loaded (the loader logs it).
    Node* Get(const std::string& templateName, Node* parentTrans, bool isResetPos);
    Node* Get(const std::string& templateName, bool isResetPos);
    Node* Get(const std::string& path, const std::string& templateName, Node* parentTrans, bool isResetPos);
    Node* Get(const std::string& path, const std::string& templateName, bool isResetPos);

    // Files the node under its name and deactivates it; with `isResetParent`
    // it moves under the pool root, keeping its world position.
    Node* Recycle(Node* o, bool isResetParent);

    // Forgets every free list and template; the nodes themselves stay.
    void Clear();

private:
    Node* GetGO(const std::string& path, const std::string& templateName, Node* parentTrans, bool isResetPos);
    Node* TakeFree(const std::string& key, Node* parentTrans);
    Node* Create(const std::string& path, const std::string& name, Node* parentTrans);

    Ref<Node> m_poolTrans;
    std::string m_key;  // "<name>(Clone)", built in place so that a steady frame allocates nothing
};
