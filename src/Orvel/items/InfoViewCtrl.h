#pragma once
// Keeps exactly one view per in-use item of a list model, reusing released
// views. RefreshView walks every item the model ever created and binds,
// rebinds or frees views by each item's state.
//
//   InfoViewCtrl<Ctrl, Info, View>      plain views, owned by the controller
//   InfoViewCtrlMono<Ctrl, Info, View>  component views on nodes named "View"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "Orvel/items/ItemView.h"
#include "Orvel/util/Utils.h"
#include "platform/scene/Node.h"

namespace Orvel {

template <class Ctrl, class Info, class View>
class BaseInfoViewCtrl {
public:
    Ctrl* mainInfo = nullptr;
    // The view bound to each item that has one, in binding order, so that
    // walks and random picks replay identically.
    std::vector<std::pair<Info*, View*>> DicItem;
    // Every view ever taken into use, bound or free, in order of first use.
    std::vector<View*> ItemViews;

    virtual ~BaseInfoViewCtrl() = default;

    virtual void Init(Ctrl* info) {
        mainInfo = info;
        InitMsg();
    }
    // Subclasses register their bus handlers here.
    virtual void InitMsg() {}
    // A free view, or a new one.
    virtual View* GetView() { return nullptr; }

    virtual void RefreshView() {
        const auto& items = mainInfo->TotalItemInfos();
        for (size_t i = 0; i < items.size(); ++i) {
            Info* item = items[i].get();
            auto bound = FindBound(item);
            if (item->itemState == ItemState::InUse) {
                View* view = bound != DicItem.end() ? bound->second : nullptr;
                if (!view) {
                    view = GetView();
                    if (std::find(ItemViews.begin(), ItemViews.end(), view) == ItemViews.end()) {
                        view->Init();
                        ItemViews.push_back(view);
                    }
                    DicItem.emplace_back(item, view);
                }
                view->SetData(item);
            } else if (bound != DicItem.end()) {
                bound->second->ClearData();
                DicItem.erase(bound);
            }
        }
    }

    View* GetViewFromInfo(const Info* info) const {
        auto it = std::find_if(DicItem.begin(), DicItem.end(), [info](const auto& pair) { return pair.first == info; });
        return it != DicItem.end() ? it->second : nullptr;
    }

    View* GetRandomView() const {
        auto picked = Utils::GetRandomDictionaryItem(DicItem);
        return picked ? picked->second : nullptr;
    }

    // True when no bound view reports InUse.
    bool JudgeStateAllUnUse() const {
        return std::none_of(DicItem.begin(), DicItem.end(),
                            [](const auto& pair) { return pair.second->GetState() == ItemState::InUse; });
    }

protected:
    BaseInfoViewCtrl() = default;

    // The first view of ItemViews that is free.
    View* FirstFreeView() const {
        for (View* view : ItemViews)
            if (view->itemState == ItemState::None) return view;
        return nullptr;
    }

    bool NoViewInUse() const {
        return std::none_of(DicItem.begin(), DicItem.end(),
                            [](const auto& pair) { return pair.second->itemState == ItemState::InUse; });
    }

private:
    auto FindBound(const Info* item) {
        return std::find_if(DicItem.begin(), DicItem.end(), [item](const auto& pair) { return pair.first == item; });
    }
};

template <class Ctrl, class Info, class View>
class InfoViewCtrl : public BaseInfoViewCtrl<Ctrl, Info, View> {
public:
    View* GetView() override {
        if (View* free = this->FirstFreeView()) return free;
        m_views.push_back(std::make_unique<View>());
        return m_views.back().get();
    }
    // True when no bound view is in use, read from the views' state field.
    bool AllViewUnUse() const { return this->NoViewInUse(); }

private:
    std::vector<std::unique_ptr<View>> m_views;
};

template <class Ctrl, class Info, class View>
class InfoViewCtrlMono : public BaseInfoViewCtrl<Ctrl, Info, View> {
public:
    View* GetView() override {
        if (View* free = this->FirstFreeView()) return free;
        return Utils::AddMissingComponent<View>(Node::Create("View"));
    }
    bool AllViewUnUse() const { return this->NoViewInUse(); }
};

}  // namespace Orvel
