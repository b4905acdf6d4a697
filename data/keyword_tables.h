// The keyword tables: data-file words turned into codes, and a few codes
// turned back into their words.
#pragma once

// Word to code. Each compares the text with its table, exactly and in the
// table's order; a text that is no keyword is read as a decimal number
// (0 when it is none), so a file may always give the number instead.
int GetObjectTypeID(const char* text);
int GetAIModeID(const char* text);
int GetItemTypeID(const char* text);
int GetItemRefTypeID(const char* text);
int GetLocationTypeID(const char* text);
int GetLocationKindID(const char* text);
int GetPosTypeID(const char* text);
int GetPowerTypeID(const char* text);
int GetEffectTypeID(const char* text);
int GetModTypeID(const char* text);
int GetResSourceID(const char* text);
int GetSpellKindID(const char* text);
int GetSaveTypeID(const char* text);
int GetOfferTypeID(const char* text);
int GetAttackTypeID(const char* text);
int GetSBFieldID(const char* text);
int GetSecurityID(const char* text);
int GetColorID(const char* text);
int GetPartySplitID(const char* text);

// Code to word: a constant text, or null for a code the table does not name.
// The code is taken as its low 8 bits.
const char* GetAIModeName(int code);
const char* GetItemRefTypeName(int code);
const char* GetLocationTypeName(int code);
const char* GetModTypeName(int code);
const char* GetResSourceName(int code);

// Item types that decide what an item owns or how it is read.
enum : int {
  kItemTypeCurrency = 1,
  kItemTypeFood = 2,
  kItemTypeDoor = 3,
  kItemTypeKey = 4,
  kItemTypeTool = 5,
  kItemTypeWeapon = 6,
  kItemTypeArmor = 7,
  kItemTypeShield = 8,
  kItemTypeAmmo = 9,
  kItemTypeSpell = 10,
  kItemTypeLight = 11,
  kItemTypeContainer = 12,
  kItemTypeNegate = 13,
  kItemTypeView = 14,
  kItemTypeVehicle = 15,
  kItemTypeIContainer = 16,
  kItemTypeScript = 17,
};

// Power type 13 keeps a script where the others keep ID ranges.
enum : int { kPowerTypeScript = 13 };
