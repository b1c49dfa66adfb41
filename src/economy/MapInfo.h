#pragma once
// The three maps: which are bought, their fixed prices and the map chosen
// last in the map window. Money is shared by all maps; each map keeps its own
// tracks, cars and dragon. Map 0 is open from the start.

#include <string>
#include <vector>

class mapOnceInfo {
public:
    explicit mapOnceInfo(int index);

    int index;
    std::string LOCK;  // save key "LOCK<index>"

    bool Lock() const { return m_Lock; }
    void set_Lock(bool value);  // stores and saves

private:
    bool m_Lock;
};

class MapInfo {
public:
    static constexpr int kMapCount = 3;

    MapInfo();

    std::string NUM;                        // save key "MAPNUM"
    std::vector<mapOnceInfo> mapOnceInfos;  // maps 0, 1, 2

    int Num() const { return m_Num; }
    void set_Num(int value);  // stores and saves

    // Not scaled by the map multiplier; any index but 0 and 1 is priced as map 2.
    static double GetCost(int lv);
    void SetData();  // reloads Num

    // Unlocks map `index` for its price. The caller offers it only while
    // affordable and locked; the model checks neither.
    void Buy(int index);
    // Travels to the open map `index` behind the cover (nothing but a money
    // refresh when it is the current map). Ignored while a switch runs, so
    // that the chosen map and the map played never part.
    void Go(int index);

private:
    int m_Num = 0;
};
