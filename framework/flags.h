// Bit flags in bytes, bit-range masks and the greatest common divisor.
#pragma once

#include <cstdint>

// ORs the mask into *flags when on, else clears the mask's bits. 0 for null.
int SetFlagBits(uint8_t* flags, uint8_t mask, int on);
// 1 when any bit of the mask is set in flags.
int TestFlagBits(uint8_t flags, uint8_t mask);
// A byte with bits low..high set (0 is the lowest bit); high is capped at 7
// and low at high.
uint8_t GetBitRangeMask(uint8_t low, uint8_t high);
// The greatest common divisor of two positive numbers; 1 when the smaller
// one is below 1.
int GreatestCommonDivisor(int a, int b);
