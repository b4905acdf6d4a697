// Writes the demo scenario's frame pictures ("%d.til", ground and objects), map grids ("field.map", "town.map",
// "cellar.map", "hut.map", "cave.map", "landing.map", "camp.map", "arena.map") and the picture of space ("space.til")
// as byte image files, and the signpost as a bitmap beside the data directory ("sign.bmp").
//
// Build and run from the repository root:
//   g++ -std=c++20 -O2 -o /tmp/make_demo_tiles tools/make_demo_tiles.cpp && /tmp/make_demo_tiles demo/DATA1
// The output is kept in the repository; TILESET.dat and MAPSET.dat beside it
// name these frames and grids.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 16;  // the art is drawn on 16 x 16 cells ...
constexpr int kBlock = 2;  // ... each shown as 2 x 2 pixels: frames are 32 x 32
constexpr int kFrame = kSize * kBlock;

struct Colour {
  uint8_t r, g, b;
};

// A frame drawn top row first, as a person looks at it.
struct Art {
  Colour px[kSize][kSize];
  void Fill(Colour c) {
    for (auto& row : px)
      for (auto& p : row) p = c;
  }
  void Set(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) px[y][x] = c;
  }
  void Box(int x1, int y1, int x2, int y2, Colour c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Set(x, y, c);
  }
  void Disc(double cx, double cy, double r, Colour c) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if ((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy) <= r * r) Set(x, y, c);
  }
};

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

Colour Shade(Colour c, int delta) {
  auto clamp = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  return {clamp(c.r + delta), clamp(c.g + delta), clamp(c.b + delta)};
}

void Speckle(Art& a, Colour base, int spread, uint32_t seed) {
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int d = static_cast<int>(Hash(x, y, seed) % (2 * spread + 1)) - spread;
      a.Set(x, y, Shade(base, d));
    }
}

// ---- the pictures ----

const Colour kGrass{60, 150, 60}, kWater{40, 90, 200}, kWall{120, 120, 128}, kFloor{190, 160, 110};

void Grass(Art& a) {
  Speckle(a, kGrass, 18, 1);
  for (int i = 0; i < 6; ++i) a.Set(Hash(i, 0, 2) % kSize, Hash(i, 1, 2) % kSize, Colour{90, 190, 80});
}

void Water(Art& a, int step) {
  Speckle(a, kWater, 8, 3);
  const Colour crest{150, 190, 250};
  for (int row = 2; row < kSize; row += 5)
    for (int x = 0; x < kSize; ++x) {
      const int y = row + static_cast<int>(std::lround(std::sin((x + step * 4) * 0.785) * 1.2));
      if ((x + step * 4) % 8 < 4) a.Set(x, y, crest);
    }
}

void Forest(Art& a) {
  Grass(a);
  a.Box(7, 11, 8, 15, Colour{110, 70, 30});
  a.Disc(8, 7, 6, Colour{20, 100, 30});
  a.Disc(6.5, 5.5, 2.5, Colour{40, 130, 45});
}

void Mountain(Art& a) {
  Grass(a);
  for (int y = 2; y < kSize; ++y) {
    const int half = (y - 2) * 8 / 13;
    for (int x = 8 - half; x <= 7 + half; ++x) a.Set(x, y, Shade(Colour{130, 120, 110}, (x < 8 ? 15 : -15)));
  }
  for (int y = 2; y < 6; ++y) {
    const int half = (y - 2) * 8 / 13;
    for (int x = 8 - half; x <= 7 + half; ++x) a.Set(x, y, Colour{240, 240, 245});
  }
}

void Wall(Art& a) {
  a.Fill(Colour{70, 70, 75});
  for (int row = 0; row < 4; ++row) {
    const int shift = row % 2 ? 4 : 0;
    for (int brick = -1; brick < 2; ++brick) {
      const int x1 = brick * 8 + shift + 1, y1 = row * 4 + 1;
      a.Box(x1, y1, x1 + 6, y1 + 2, Shade(kWall, static_cast<int>(Hash(brick + 5, row, 4) % 30) - 15));
    }
  }
}

void Floor(Art& a) {
  Speckle(a, kFloor, 6, 5);
  for (int i = 0; i < kSize; ++i) {
    a.Set(i, 0, Shade(kFloor, -40));
    a.Set(0, i, Shade(kFloor, -40));
    a.Set(i, 8, Shade(kFloor, -30));
    a.Set(8, i, Shade(kFloor, -30));
  }
}

void Road(Art& a) {
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) a.Set(x, y, Shade(Colour{150, 120, 80}, static_cast<int>(Hash(x, y, 6) % 20) - 10));
  for (int i = 0; i < 5; ++i) a.Set(Hash(i, 2, 6) % kSize, Hash(i, 3, 6) % kSize, Colour{110, 100, 90});
}

void Town(Art& a) {
  Grass(a);
  for (int y = 3; y < 8; ++y)
    for (int x = 8 - (y - 2) * 2; x <= 7 + (y - 2) * 2; ++x) a.Set(x, y, Colour{180, 40, 30});
  a.Box(3, 8, 12, 14, Colour{220, 200, 160});
  a.Box(7, 10, 8, 14, Colour{100, 60, 30});
  a.Box(4, 9, 5, 10, Colour{120, 180, 230});
  a.Box(10, 9, 11, 10, Colour{120, 180, 230});
}

void Lava(Art& a, int step) {
  Speckle(a, Colour{190, 50, 20}, 20, 7);
  for (int i = 0; i < 5; ++i) {
    const double cx = (Hash(i, 0, 8) % kSize), cy = (Hash(i, 1, 8) % kSize + step * 5) % kSize;
    a.Disc(cx, cy, 1.8, Colour{255, 200, 40});
    a.Disc(cx, cy, 0.9, Colour{255, 250, 180});
  }
}

void Torch(Art& a, int step) {
  Wall(a);
  a.Box(7, 8, 8, 13, Colour{90, 60, 30});
  a.Disc(7.5 + (step ? 0.6 : -0.4), 6.0, 2.6, Colour{255, 120, 20});
  a.Disc(7.7, step ? 5.6 : 6.4, 1.4, Colour{255, 230, 90});
}

void Door(Art& a) {
  Wall(a);
  a.Box(3, 2, 12, 15, Colour{120, 75, 35});
  for (int y = 2; y < kSize; ++y) a.Set(7, y, Colour{80, 50, 20});
  a.Set(10, 9, Colour{230, 210, 90});
}

void Sand(Art& a) { Speckle(a, Colour{220, 200, 130}, 14, 9); }

void Bridge(Art& a) {
  Water(a, 0);
  for (int y = 0; y < kSize; ++y) {
    const Colour plank = Shade(Colour{150, 100, 50}, (y % 4 == 0) ? -40 : static_cast<int>(Hash(0, y, 10) % 16));
    for (int x = 1; x < 15; ++x) a.Set(x, y, plank);
  }
}

void Fountain(Art& a, int step) {
  Floor(a);
  a.Disc(8, 9, 6.5, Colour{150, 150, 160});
  a.Disc(8, 9, 5.2, Colour{60, 120, 220});
  const int height = 2 + (step % 2 ? 3 : 1) + (step == 2 ? 2 : 0);
  a.Box(7, 9 - height, 8, 9, Colour{190, 220, 255});
  a.Disc(8, 9.0 - height, 1.4, Colour{220, 240, 255});
}

// ---- the objects: each drawn on grass, as it stands on the map ----

void Figure(Art& a, Colour body, Colour head) {
  Grass(a);
  a.Box(6, 7, 9, 13, body);
  a.Box(5, 8, 5, 11, body);
  a.Box(10, 8, 10, 11, body);
  a.Box(6, 14, 6, 15, Colour{60, 40, 20});
  a.Box(9, 14, 9, 15, Colour{60, 40, 20});
  a.Disc(7.9, 4.6, 2.4, head);
}

void Rat(Art& a) {
  Grass(a);
  a.Disc(7, 10, 4, Colour{110, 95, 85});
  a.Disc(11.5, 8.5, 2.2, Colour{125, 110, 100});
  a.Set(12, 8, Colour{250, 220, 40});
  for (int x = 0; x < 4; ++x) a.Set(x, 12 + (x % 2), Colour{200, 150, 150});
}

void Spider(Art& a) {
  Grass(a);
  for (int i = 0; i < 4; ++i) {
    a.Box(2, 5 + 2 * i, 13, 5 + 2 * i, Colour{30, 20, 30});
  }
  a.Disc(8, 9, 3.5, Colour{50, 30, 60});
  a.Set(7, 7, Colour{230, 30, 30});
  a.Set(9, 7, Colour{230, 30, 30});
}

void Stairs(Art& a) {
  Grass(a);
  for (int i = 0; i < 5; ++i) a.Box(3 + i, 3 + 2 * i, 12, 4 + 2 * i, Shade(Colour{120, 110, 100}, -18 * i));
}

void Raft(Art& a) {
  Water(a, 0);
  for (int x = 3; x <= 12; x += 3) a.Box(x, 3, x + 1, 12, Colour{150, 100, 50});
  a.Box(3, 5, 13, 5, Colour{90, 60, 30});
  a.Box(3, 10, 13, 10, Colour{90, 60, 30});
}

void Ship(Art& a) {
  Water(a, 0);
  for (int y = 8; y <= 11; ++y) a.Box(2 + (y - 8), y, 13 - (y - 8), y, Colour{120, 70, 30});
  a.Box(7, 2, 7, 8, Colour{90, 60, 30});
  for (int y = 2; y <= 7; ++y) a.Box(8, y, 8 + (y - 1) / 2, y, Colour{240, 240, 230});
}

void Horse(Art& a) {
  Grass(a);
  const Colour brown{130, 80, 40};
  a.Box(4, 7, 11, 10, brown);
  a.Box(10, 4, 12, 7, brown);
  for (int x : {4, 6, 9, 11}) a.Box(x, 11, x, 13, Shade(brown, -30));
  a.Box(6, 6, 8, 7, Colour{60, 40, 20});  // the saddle
}

void Balloon(Art& a) {
  Grass(a);
  a.Disc(8, 6, 5, Colour{220, 60, 60});
  a.Box(7, 1, 8, 11, Colour{240, 200, 60});
  a.Box(6, 12, 9, 14, Colour{150, 100, 50});
}

void Rocket(Art& a) {
  Grass(a);
  a.Box(6, 3, 9, 12, Colour{210, 210, 220});
  a.Box(7, 1, 8, 2, Colour{200, 50, 50});
  a.Box(4, 10, 5, 13, Colour{200, 50, 50});
  a.Box(10, 10, 11, 13, Colour{200, 50, 50});
  a.Disc(8, 6, 1.2, Colour{80, 160, 230});
}

void Sign(Art& a) {
  Grass(a);
  a.Box(7, 8, 8, 14, Colour{110, 70, 30});
  a.Box(3, 3, 12, 8, Colour{170, 120, 60});
  for (int x = 4; x <= 11; x += 2) a.Set(x, 5, Colour{60, 40, 20});
}

void Ladder(Art& a) {
  Floor(a);
  for (int x : {4, 11}) a.Box(x, 1, x, 14, Colour{140, 90, 40});
  for (int y = 2; y <= 13; y += 3) a.Box(4, y, 11, y, Colour{140, 90, 40});
}

void Well(Art& a) {
  Floor(a);
  a.Disc(8, 8, 6, Colour{120, 120, 128});
  a.Disc(8, 8, 4, Colour{10, 10, 30});
}

void Coins(Art& a) {
  Grass(a);
  a.Disc(6, 10, 2.6, Colour{250, 210, 40});
  a.Disc(10, 9, 2.6, Colour{235, 190, 30});
  a.Disc(8, 6, 2.6, Colour{255, 225, 70});
}

void Sword(Art& a) {
  Grass(a);
  for (int i = 0; i < 9; ++i) a.Set(3 + i, 12 - i, Colour{215, 220, 230});
  a.Box(2, 11, 5, 11, Colour{120, 80, 30});
  a.Box(3, 10, 4, 13, Colour{120, 80, 30});
}

void Loaf(Art& a) {
  Grass(a);
  a.Disc(8, 9, 4.2, Colour{200, 140, 60});
  a.Box(5, 8, 11, 8, Colour{160, 100, 40});
}

void TorchItem(Art& a) {
  Grass(a);
  a.Box(7, 7, 8, 14, Colour{110, 70, 30});
  a.Disc(7.5, 5.5, 2.2, Colour{255, 140, 30});
}

void Armor(Art& a) {
  Grass(a);
  a.Box(4, 4, 11, 12, Colour{140, 90, 50});
  a.Box(2, 4, 3, 7, Colour{140, 90, 50});
  a.Box(12, 4, 13, 7, Colour{140, 90, 50});
  a.Box(6, 4, 9, 5, Colour{90, 160, 80});
}

void Charm(Art& a) {
  Grass(a);
  a.Disc(8, 9, 3, Colour{90, 220, 230});
  a.Box(7, 3, 8, 6, Colour{230, 230, 230});
}

// The field's effect tiles: a swamp, a spike trap in the grass, sleeping flowers.
void Swamp(Art& a) {
  Speckle(a, Colour{70, 90, 50}, 12, 21);
  for (int i = 0; i < 4; ++i) a.Disc(2.5 + Hash(i, 0, 22) % 11, 2.5 + Hash(i, 1, 22) % 11, 1.8, Colour{60, 80, 70});
  for (int i = 0; i < 5; ++i)
    a.Box(Hash(i, 2, 22) % kSize, 3 + Hash(i, 3, 22) % 10, Hash(i, 2, 22) % kSize, 5 + Hash(i, 3, 22) % 10,
          Colour{110, 130, 50});
}

void Spikes(Art& a) {
  Grass(a);
  for (int i = 0; i < 4; ++i) {
    const int x = 2 + 4 * i;
    a.Box(x, 9, x, 12, Colour{170, 170, 180});
    a.Set(x, 8, Colour{230, 230, 240});
  }
  a.Box(1, 13, 14, 13, Colour{100, 90, 80});
}

void Poppies(Art& a) {
  Grass(a);
  for (int i = 0; i < 9; ++i) {
    const int x = 1 + Hash(i, 0, 23) % 14, y = 1 + Hash(i, 1, 23) % 14;
    a.Box(x, y, x + 1, y, Colour{220, 40, 50});
    a.Set(x, y + 1, Colour{40, 110, 40});
  }
}

// ---- the byte image file ----

bool WriteImage(const std::string& path, int w, int h, int depth, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = fprintf(f, "QUORVELDAN1987 B1 V1\n%d %d %d\n<Data>\n", h, w, depth) > 0 &&
            fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && ok;
}

// A frame's row 0 is shown at the bottom, so the art is written bottom row first.
bool WriteFrame(const std::string& dir, int id, const Art& a) {
  std::vector<uint8_t> bytes;
  for (int row = 0; row < kFrame; ++row)
    for (int x = 0; x < kFrame; ++x) {
      const Colour c = a.px[kSize - 1 - row / kBlock][x / kBlock];
      bytes.insert(bytes.end(), {c.b, c.g, c.r, 0});
    }
  return WriteImage(dir + "/" + std::to_string(id) + ".til", kFrame, kFrame, 4, bytes);
}

// A 24-bit Windows bitmap (bottom row first, rows padded to 4 bytes) for the
// bitmap conversion tool to read.
bool WriteBitmap(const std::string& path, const Art& a) {
  const int w = kFrame, h = kFrame, rowBytes = (w * 3 + 3) / 4 * 4;
  const uint32_t dataSize = static_cast<uint32_t>(rowBytes * h), fileSize = 54 + dataSize;
  std::vector<uint8_t> out;
  auto u16 = [&](uint32_t v) { out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)}); };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.insert(out.end(), {'B', 'M'});
  u32(fileSize), u32(0), u32(54);                                   // file header
  u32(40), u32(w), u32(h), u16(1), u16(24), u32(0), u32(dataSize);  // info header
  u32(2835), u32(2835), u32(0), u32(0);
  for (int row = 0; row < h; ++row) {
    for (int x = 0; x < w; ++x) {
      const Colour c = a.px[kSize - 1 - row / kBlock][x / kBlock];
      out.insert(out.end(), {c.b, c.g, c.r});
    }
    out.resize(out.size() + static_cast<size_t>(rowBytes - w * 3), 0);
  }
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
  return fclose(f) == 0 && ok;
}

// Tile IDs of the demo's tile set.
enum : uint16_t {
  kGrassT = 1,
  kWaterT = 2,
  kForestT = 3,
  kMountainT = 4,
  kWallT = 5,
  kFloorT = 6,
  kRoadT = 7,
  kTownT = 8,
  kLavaT = 9,
  kTorchT = 10,
  kDoorT = 11,
  kSandT = 12,
  kBridgeT = 13,
  kFountainT = 14,
  kSwampT = 15,
  kSpikesT = 16,
  kPoppiesT = 17,
  kWellT = 18,
  kCaveT = 19
};

// A grid's row 0 is the map's north row.
bool WriteGrid(const std::string& path, int w, int h, const std::function<uint16_t(int, int)>& cell) {
  std::vector<uint8_t> bytes;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint16_t v = cell(x, y);
      bytes.push_back(static_cast<uint8_t>(v & 0xFF));
      bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
  return WriteImage(path, w, h, 2, bytes);
}

// The field: meadows with a lake in the west, a ridge of mountains, woods, a
// lava pit, and the road east to the town at the east edge.
uint16_t Field(int x, int y) {
  const int w = 32, h = 24;
  // North of the road, a few steps east of the start: the spike trap, the
  // swamp and the sleeping flowers side by side.
  if (y == 11 && x == 9) return kSpikesT;
  if (y == 11 && x == 10) return kSwampT;
  if (y == 11 && x == 11) return kPoppiesT;
  const double lake = (x - 7) * (x - 7) / 30.0 + (y - 6) * (y - 6) / 12.0;
  if (y == 12 && x >= 2) return x == w - 2 ? kTownT : kRoadT;
  if (lake < 1.0) return (x == 7 && y > 2) ? kBridgeT : kWaterT;
  if (lake < 1.5) return kSandT;
  if (x == 7 && y < 12) return kRoadT;
  if (y > 15 && y < 21 && x > 10 && x < 15 && (x + y) % 5 != 0) return kMountainT;
  if (x >= 18 && x <= 26 && y >= 3 && y <= 8 && Hash(x, y, 11) % 3 != 0) return kForestT;
  if ((x - 24) * (x - 24) + (y - 18) * (y - 18) <= 4) return kLavaT;
  if (x == 0 || y == 0 || y == h - 1) return kWaterT;
  if (Hash(x, y, 12) % 23 == 0) return kForestT;
  return kGrassT;
}

// The town: a walled square with a door in the west wall, torches on the
// walls, a road to a fountain in the middle.
uint16_t TownMap(int x, int y) {
  const int n = 20;
  const bool edge = x == 0 || y == 0 || x == n - 1 || y == n - 1;
  if (edge) {
    if (x == 0 && y == 10) return kDoorT;
    if (y == 0 && x == 10) return kDoorT;      // down to the cellar
    if (y == n - 1 && x == 10) return kDoorT;  // into the hut
    if ((x == 0 || x == n - 1) && y % 6 == 4) return kTorchT;
    if ((y == 0 || y == n - 1) && x % 6 == 3) return kTorchT;
    return kWallT;
  }
  if (x >= 9 && x <= 10 && y >= 9 && y <= 10) return kFountainT;
  if (x == 15 && y == 15) return kWellT;  // a rope leads down into the cave
  if (y == 10 && x < 9) return kRoadT;
  if ((x == 4 || x == 15) && y >= 3 && y <= 6) return kWallT;
  return kFloorT;
}

// The hut south of the town: one room smaller than the screen, so it is
// shown whole and locked; a door in its north wall, a stove (a wall block)
// and a table (a torch block) in the room.
uint16_t HutMap(int x, int y) {
  const int w = 8, h = 6;
  if (y == 0 && x == 3) return kDoorT;
  if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kWallT;
  if (x == 5 && y == 2) return kWallT;
  if (x == 2 && y == 3) return kTorchT;
  return kFloorT;
}

// The cave under the town: rock round a winding floor from the foot of the
// stairs (5, 14) and the rope under the well (15, 15).
uint16_t CaveMap(int x, int y) {
  const int n = 20;
  if (x == 0 || y == 0 || x == n - 1 || y == n - 1) return kMountainT;
  if (y == 14 && x >= 3 && x <= 16) return kCaveT;
  if (x == 15 && y == 15) return kWellT;  // the rope back up to the town
  if (x == 15 && y >= 10 && y <= 17) return kCaveT;
  if ((x - 9) * (x - 9) + (y - 8) * (y - 8) <= 12) return kCaveT;
  if (x == 9 && y >= 8 && y <= 14) return kCaveT;
  return kMountainT;
}

// The landing field of the planet Verdant: grass with a few woods.
uint16_t LandingMap(int x, int y) { return Hash(x, y, 41) % 7 == 0 ? kForestT : kGrassT; }

// The orc camp off the field: a clearing in the woods.
uint16_t CampMap(int x, int y) {
  const int n = 12;
  if (x == 0 || y == 0 || x == n - 1 || y == n - 1) return kForestT;
  return Hash(x, y, 51) % 11 == 0 ? kForestT : kGrassT;
}

// The arena a fight in the camp moves to: open grass.
uint16_t ArenaMap(int, int) { return kGrassT; }

// The cellar under the town, shown in first person: a corridor round two
// pillars, a torch on the north wall, a door in the west and the foot of
// the stairs at the south end. Its cells are the vector tiles of VTSET.dat.
uint16_t CellarMap(int x, int y) {
  static const char* const kRows[] = {
      "2224222", "2111112", "2121212", "2311122", "2221222", "2222222",
  };

  return static_cast<uint16_t>(kRows[y][x] - '0');
}

}  // namespace

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : "demo/DATA1";
  struct Picture {
    int id;
    std::function<void(Art&)> draw;
  };
  std::vector<Picture> pictures = {
      {1, Grass}, {6, Forest}, {7, Mountain}, {8, Wall},  {9, Floor},
      {10, Road}, {11, Town},  {17, Door},    {18, Sand}, {19, Bridge},
  };
  for (int step = 0; step < 4; ++step) pictures.push_back({2 + step, [step](Art& a) { Water(a, step); }});
  for (int step = 0; step < 3; ++step) pictures.push_back({12 + step, [step](Art& a) { Lava(a, step); }});
  for (int step = 0; step < 2; ++step) pictures.push_back({15 + step, [step](Art& a) { Torch(a, step); }});
  for (int step = 0; step < 4; ++step) pictures.push_back({20 + step, [step](Art& a) { Fountain(a, step); }});
  // The objects' frames: creatures 24-27, locations 28-29, the vehicle 30, items 31-36,
  // the player's character 37; the field's effect tiles 38-40 and the shrine spirit 41.
  const std::vector<Picture> objects = {
      {24, Rat},
      {25,
       [](Art& a) {
         Figure(a, Colour{60, 110, 200}, Colour{240, 200, 160});
       }},
      {26, Spider},
      {27,
       [](Art& a) {
         Figure(a, Colour{150, 30, 30}, Colour{200, 160, 120});
       }},
      {28, Door},
      {29, Stairs},
      {30, Raft},
      {31, Coins},
      {32, Sword},
      {33, Loaf},
      {34, TorchItem},
      {35, Armor},
      {36, Charm},
      {37,
       [](Art& a) {
         Figure(a, Colour{230, 190, 40}, Colour{240, 200, 160});
       }},
      {38, Swamp},
      {39, Spikes},
      {40, Poppies},
      {41,
       [](Art& a) {
         Grass(a);
         a.Disc(8, 8, 4.5, Colour{200, 230, 255});
         a.Disc(8, 8, 2.5, Colour{255, 255, 255});
       }},
      // The vehicles, the sign and the ladder 42-48, the well and the cave floor 49-50.
      {42, Ship},
      {43, Horse},
      {44, Balloon},
      {45, Rocket},
      {46, Sign},
      {47, Ladder},
      {48,
       [](Art& a) {
         Grass(a);
         a.Box(5, 6, 10, 9, Colour{110, 70, 30});  // a saddle on the grass
       }},
      {49, Well},
      {50,
       [](Art& a) {
         Speckle(a, Colour{90, 80, 70}, 16, 21);
       }},
  };
  pictures.insert(pictures.end(), objects.begin(), objects.end());
  for (const Picture& p : pictures) {
    Art art;
    art.Fill(Colour{0, 0, 0});
    p.draw(art);
    if (!WriteFrame(dir, p.id, art)) {
      fprintf(stderr, "could not write frame %d into %s\n", p.id, dir.c_str());
      return 1;
    }
  }
  if (!WriteGrid(dir + "/field.map", 32, 24, Field) || !WriteGrid(dir + "/town.map", 20, 20, TownMap) ||
      !WriteGrid(dir + "/cellar.map", 7, 6, CellarMap) || !WriteGrid(dir + "/hut.map", 8, 6, HutMap) ||
      !WriteGrid(dir + "/cave.map", 20, 20, CaveMap) || !WriteGrid(dir + "/landing.map", 12, 10, LandingMap) ||
      !WriteGrid(dir + "/camp.map", 12, 12, CampMap) || !WriteGrid(dir + "/arena.map", 12, 12, ArenaMap)) {
    fprintf(stderr, "could not write the map grids into %s\n", dir.c_str());
    return 1;
  }
  // The picture of space during a launch: stars on black, a planet low on the left.
  {
    const int w = 160, h = 120;
    std::vector<uint8_t> bytes;
    for (int row = 0; row < h; ++row)
      for (int x = 0; x < w; ++x) {
        const int y = h - 1 - row;
        Colour c{0, 0, 8};
        if (Hash(x, y, 31) % 97 == 0) c = Colour{255, 255, 255};
        if ((x - 30) * (x - 30) + (y - 100) * (y - 100) <= 900) c = Colour{40, 110, 200};
        bytes.insert(bytes.end(), {c.b, c.g, c.r, 0});
      }
    if (!WriteImage(dir + "/space.til", w, h, 4, bytes)) {
      fprintf(stderr, "could not write space.til into %s\n", dir.c_str());
      return 1;
    }
  }
  // The signpost as a bitmap beside the data directory, for F2 C in the start menu.
  {
    Art art;
    art.Fill(Colour{0, 0, 0});
    Sign(art);
    if (!WriteBitmap(dir + "/../sign.bmp", art)) {
      fprintf(stderr, "could not write sign.bmp beside %s\n", dir.c_str());
      return 1;
    }
  }
  printf("wrote %zu frames, 8 grids, the space picture and sign.bmp into %s\n", pictures.size(), dir.c_str());
  return 0;
}
