#pragma once

#include <cstdint>

namespace sx::data {

// One line of the world map: `count` points from `first` in the points' array.
struct MapLine {
    std::uint32_t first;
    std::uint32_t count;
    std::uint8_t border;  // 1: a land border between two countries; 0: a coastline
};

// The world's coastlines and land borders (Natural Earth 1:50m), each point a longitude
// and a latitude in hundredths of a degree, east and north positive.
struct WorldLines {
    const std::int16_t* points;  // longitude, latitude, longitude, latitude...
    const MapLine* lines;
    std::uint32_t lineCount;
};

WorldLines worldLines();

}  // namespace sx::data
