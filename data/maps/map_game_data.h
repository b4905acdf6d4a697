// CMapGameData: the rules and state of one map read from the head of its map
// data file, and its writing at the head of the map's save file.
#pragma once

#include <cstdint>

class CMapGameData {
 public:
  // Bits of Flags.
  enum : uint8_t { kInitDone = 1, kNoExitMapISC = 2, kDoTriggers = 4, kNoGroupRetreat = 8, kZMCBack = 16 };

  CMapGameData() = default;
  ~CMapGameData() { delete[] BStart; }
  CMapGameData(const CMapGameData&) = delete;
  CMapGameData& operator=(const CMapGameData&) = delete;

  uint8_t Flags = 0;
  uint8_t Dark = 0;
  uint8_t Wind = 0;
  int16_t Food = -1;
  uint16_t EncTable = 0;
  uint8_t EGTable = 0;
  uint16_t TriggerList = 0;
  uint16_t StartScript = 0;
  uint16_t ExitScript = 0;
  uint16_t TurnScript = 0;
  uint8_t AIMoveType = 0;
  uint8_t AIAttackType = 0;
  uint8_t AIAttackMapVehicle = 0;
  uint8_t RangedAttack = 0;
  uint8_t NoVM = 0;
  uint8_t NoRepGroup = 0;
  uint8_t RangedRetreat = 0;
  uint8_t Security = 0;
  uint16_t ZMFloor = 0;
  uint16_t ZMWall = 0;
  int8_t ZMCWOS = 0;
  uint16_t ZMStartScript = 0;
  char* BStart = nullptr;  // owned
  uint8_t UpMapType = 0;
  uint16_t UpMap = 0;
  uint8_t DownMapType = 0;
  uint16_t DownMap = 0;
  uint16_t ExitMap = 0;
  int16_t ExitX = 0;
  int16_t ExitY = 0;
  uint8_t Save = 0;
  uint16_t Group = 0;
  uint8_t MBuffer = 0;
  uint8_t FBuffer = 0;
  uint8_t UseCBuffering = 0;
  int32_t EncCount = 0;
  int16_t CRTurn = 0;
  int16_t PCRep = 0;
  uint8_t PartySplit = 0;
  uint16_t PSTTrigger = 0;
};

// A new record read from the file at path (its "GINCLUDE:" names resolved in
// DATA<dataSet>), or null when the file cannot be opened.
CMapGameData* LoadMapGameDat(const char* path, uint16_t dataSet);
// DATA<n>\map<map>.dat, DATA<n>\<name>.dat, save\Default<slot>\map<map>.dat.
CMapGameData* LoadMapGameDatDataMap(uint16_t dataSet, uint16_t map);
CMapGameData* LoadMapGameDatDataNamed(uint16_t dataSet, const char* name);
CMapGameData* LoadMapGameDatSaveMap(uint16_t slot, uint16_t map);

// Creates (truncates) the file and writes the record; 1 or 0.
int SaveMapGameDat(const CMapGameData* record, const char* path);
int SaveMapGameDatSaveMap(const CMapGameData* record, uint16_t slot, uint16_t map);
