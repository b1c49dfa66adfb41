#pragma once
// The 32 physics layers by name. A node's layer is a number from 0 to 31; a
// layer mask has bit n set for every layer n it covers. The names are the
// application's (AppSettings::layerNames), shared by its code, its templates
// and the queries.

#include <array>
#include <string>
#include <string_view>

class LayerMask {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kAllLayers = ~0;

    // The layer's number, or -1 with an error naming the unknown layer.
    static int NameToLayer(std::string_view name);
    // The layer's name; "" for a number without a name, with an error when
    // the number is not a layer at all.
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing (and log).
    template <class... Names>
    static int GetMask(const Names&... names) {
        const std::array<std::string_view, sizeof...(Names)> list{std::string_view(names)...};
        int mask = 0;
        for (std::string_view name : list)
            if (const int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
        return mask;
    }
    // Whether `mask` covers `layer`; false for numbers outside 0 to 31.
    static bool Contains(int mask, int layer) {
        return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
    }
};
