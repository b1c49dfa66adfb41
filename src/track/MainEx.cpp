/*
 * Finds the model's two painted parts and its weapons once, so that ShowModel can repaint it and
 * switch weapons.
 */
#include "track/MainEx.h"

#include "platform/render/Renderer.h"
#include "platform/services/Log.h"
#include "track/BackgroundMgr.h"

MainEx::MainEx(Node* objGo) : ObjGo(objGo), trans(objGo) {
    for (const char* path : {"Excavator", "Excavator/Excavator_Arm_1B"}) {
        const Node* part = ObjGo->Find(path);
        MeshRenderer* renderer = part ? part->GetComponent<MeshRenderer>() : nullptr;
        if (!renderer) Log::Error("MainEx " + ObjGo->Path() + ": no MeshRenderer on \"" + path + "\"");
        // Pushed even when null, keeping body at 0 and arm at 1; ShowModel skips the gaps.
        meshRenderers.push_back(renderer);
    }
    if (const Node* arm = ObjGo->Find("Excavator/Excavator_Arm_1B")) transWeapon = Refs(arm->children());
}

void MainEx::ShowModel(int num) {
    if (const std::shared_ptr<Material> paint = BackgroundMgr::Instance().MapMaterial())
        for (const Ref<MeshRenderer>& renderer : meshRenderers)
            if (renderer) renderer->set_sharedMaterial(paint);
    // A number with no matching weapon, such as 5 among five, hides them all.
    for (size_t i = 0; i < transWeapon.size(); ++i) transWeapon[i]->SetActive(static_cast<int>(i) == num);
}
