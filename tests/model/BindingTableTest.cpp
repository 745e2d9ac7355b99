// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BindingTable.h"

#include <climits>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace ondrix {

// Readable failure output: the ten words in table order.
void PrintTo(const ParamBinding& b, std::ostream* os) {
    *os << "{index " << b.index << ", mid " << b.addrMid << ", block " << b.block << ", low "
        << b.addrLow << ", size " << b.size << ", def " << b.defValue << ", max " << b.maxValue
        << ", min " << b.minValue << ", image " << b.imageOffset << ", style " << b.style << "}";
}

namespace {

// One line of the written-out table: a row number and the record that looking it up must give. The
// tests below compare these with the results of LookupBinding and FindBinding, after Words has set
// the members that are not listed here to neutral values. A row that is added or changed in the
// table therefore has to be changed in kExpected as well, or the table test fails.
struct ExpectedRow {
    // Kept apart from words.index because the two can differ: rows 4 and 5 both carry index 4, and
    // rows 159, 166 and 167 all carry index 159. The lookups take this number, not the index.
    int row;
    // The entries fill the first ten members by position, so a change in the member order of
    // ParamBinding could put numbers in the wrong places without a compile error. Members after
    // the tenth keep the values they get when no initialiser is given.
    ParamBinding words;
};

// Every row written out by hand, in word order:
// index, addrMid, block, addrLow, size, def, max, min, imageOffset, style.
// 255 in addrLow = no parameter, 255 in imageOffset = no storage.
// clang-format off
const ExpectedRow kExpected[] = {
    {  0, {  0, 0x00, 0, 0x04, 1,  127,  127,  0,   4, 3}},
    {  1, {  1, 0x00, 0, 0x05, 1,    0,  127,  1,   5, 3}},
    {  2, {  2, 0x00, 0, 0x00, 4, 1024, 2047,  0,   0, 3}},
    {  3, {  3, 0x00, 0, 0x06, 1,   64,   88, 40,   6, 3}},
    {  4, {  4, 0x00, 0, 0x00, 0,   15,   15,  0, 255, 3}},
    {  5, {  4, 0x00, 0, 0x00, 0,   17,   31,  0, 255, 3}},
    {  6, {  6, 0x01, 5, 0x0C, 1,   64,  127,  0,  19, 3}},
    {  7, {  7, 0x01, 5, 0x0D, 1,   64,  127,  0,  20, 3}},
    {  8, {  8, 0x01, 5, 0x0D, 1,   64,  127,  0, 255, 3}},
    {  9, {  9, 0x01, 5, 0x0D, 1,   64,  127,  0, 255, 3}},
    { 10, { 10, 0x01, 5, 0x0D, 1,    0,    1,  0, 255, 3}},
    { 11, { 11, 0x01, 5, 0x0D, 1,   64,  127,  0, 255, 3}},
    { 12, { 12, 0x01, 5, 0x0D, 1,   64,  127,  0, 255, 3}},
    { 13, { 13, 0x01, 5, 0x02, 1,    0,  127,  0,   9, 3}},
    { 14, { 14, 0x01, 5, 0x03, 1,    0,  127,  0,  10, 3}},
    { 15, { 15, 0x01, 5, 0x04, 1,    0,  127,  0,  11, 3}},
    { 16, { 16, 0x01, 5, 0x05, 1,    0,  127,  0,  12, 3}},
    { 17, { 17, 0x01, 5, 0x06, 1,    0,  127,  0,  13, 3}},
    { 18, { 18, 0x01, 5, 0x07, 1,    0,  127,  0,  14, 3}},
    { 19, { 19, 0x01, 5, 0x08, 1,    0,  127,  0,  15, 3}},
    { 20, { 20, 0x01, 5, 0x09, 1,    0,  127,  0,  16, 3}},
    { 21, { 21, 0x01, 5, 0x0A, 1,    0,  127,  0,  17, 3}},
    { 22, { 22, 0x01, 5, 0x0B, 1,    0,  127,  0,  18, 3}},
    { 23, { 23, 0x01, 5, 0x10, 1,    0,  127,  0,  21, 3}},
    { 24, { 24, 0x01, 5, 0x11, 1,    0,  127,  0,  22, 3}},
    { 25, { 25, 0x01, 5, 0x12, 1,    0,  127,  0,  23, 3}},
    { 26, { 26, 0x01, 5, 0x13, 1,    0,  127,  0,  24, 3}},
    { 27, { 27, 0x01, 5, 0x14, 1,    0,  127,  0,  25, 3}},
    { 28, { 28, 0x01, 5, 0x15, 1,    0,  127,  0,  26, 3}},
    { 29, { 29, 0x00, 1, 0x0B, 1,  100,  127,  0,  11, 3}},
    { 30, { 30, 0x00, 1, 0x09, 2,  128,  255,  0,   9, 3}},
    { 31, { 31, 0x00, 1, 0x08, 1,   64,   88, 40,   8, 3}},
    { 32, { 32, 0x00, 1, 0x0E, 1,   64,  127,  0,  14, 3}},
    { 33, { 33, 0x00, 1, 0x0C, 1,   64,  127,  0,  12, 3}},
    { 34, { 34, 0x00, 1, 0x0D, 1,   64,  127,  0,  13, 3}},
    { 35, { 35, 0x00, 1, 0x15, 1,   64,  127,  0,  21, 3}},
    { 36, { 36, 0x00, 1, 0x16, 1,   64,  127,  0,  22, 3}},
    { 37, { 37, 0x00, 1, 0x17, 1,   64,  127,  0,  23, 3}},
    { 38, { 38, 0x00, 1, 0x19, 1,   64,  127,  0,  25, 3}},
    { 39, { 39, 0x00, 1, 0x18, 1,   64,  127,  0,  24, 3}},
    { 40, { 40, 0x00, 1, 0x13, 1,   40,  127,  0,  19, 3}},
    { 41, { 41, 0x00, 1, 0x12, 1,    0,  127,  0,  18, 3}},
    { 42, { 42, 0x00, 1, 0x14, 1,    0,  127,  0,  20, 3}},
    { 43, { 43, 0x00, 1, 0x11, 1,    0,  127,  0,  17, 3}},
    { 44, { 44, 0x00, 1, 0x41, 1,    0,   11,  0, 255, 1}},
    { 45, { 45, 0x00, 1, 0x41, 1,    0,  127,  0,  58, 1}},
    { 46, { 46, 0x00, 1, 0x06, 1,    1,    2,  0,   6, 1}},
    { 47, { 47, 0x00, 1, 0x68, 1,   64,  127,  0,  97, 1}},
    { 48, { 48, 0x00, 1, 0x67, 1,    0,    1,  0,  96, 4}},
    { 49, { 49, 0x00, 3, 0x1D, 1,   64,   88, 40,  29, 3}},
    { 50, { 50, 0x00, 3, 0x1F, 1,   64,  127,  0,  31, 3}},
    { 51, { 51, 0x00, 3, 0x1E, 1,   64,  127,  0,  30, 3}},
    { 52, { 52, 0x00, 3, 0x20, 1,   10,  127,  0,  32, 3}},
    { 53, { 53, 0x00, 3, 0x22, 1,    0,  127,  0,  34, 3}},
    { 54, { 54, 0x00, 3, 0x21, 1,    0,  127,  0,  33, 3}},
    { 55, { 55, 0x00, 1, 0x59, 1,   16,  127,  0,  82, 3}},
    { 56, { 56, 0x00, 1, 0x60, 1,   17,  127,  0,  89, 3}},
    { 57, { 57, 0x00, 3, 0x00, 0,    0,    5,  0, 255, 8}},
    { 58, { 58, 0x00, 5, 0x00, 0,    0,    0,  0, 255, 8}},
    { 59, { 59, 0x01, 5, 0x00, 2,    0,   13,  1,   7, 8}},
    { 60, { 60, 0x00, 1, 0x30, 1,    1,    1,  0,  41, 4}},
    { 61, { 61, 0x00, 1, 0x31, 1,    1,    1,  0,  42, 4}},
    { 62, { 62, 0x00, 1, 0x32, 1,    1,    1,  0,  43, 4}},
    { 63, { 63, 0x00, 1, 0x33, 1,    1,    1,  0,  44, 4}},
    { 64, { 64, 0x00, 1, 0x34, 1,    1,    1,  0,  45, 4}},
    { 65, { 65, 0x00, 1, 0x35, 1,    1,    1,  0,  46, 4}},
    { 66, { 66, 0x00, 1, 0x36, 1,    1,    1,  0,  47, 4}},
    { 67, { 67, 0x00, 1, 0x37, 1,    1,    1,  0,  48, 4}},
    { 68, { 68, 0x00, 1, 0x38, 1,    1,    1,  0,  49, 4}},
    { 69, { 69, 0x00, 1, 0x39, 1,    1,    1,  0,  50, 4}},
    { 70, { 70, 0x00, 1, 0x3A, 1,    1,    1,  0,  51, 4}},
    { 71, { 71, 0x00, 1, 0x3B, 1,    1,    1,  0,  52, 4}},
    { 72, { 72, 0x00, 1, 0x3C, 1,    1,    1,  0,  53, 4}},
    { 73, { 73, 0x00, 1, 0x3D, 1,    1,    1,  0,  54, 4}},
    { 74, { 74, 0x00, 1, 0x3E, 1,    1,    1,  0,  55, 4}},
    { 75, { 75, 0x00, 1, 0x3F, 1,    1,    1,  0,  56, 4}},
    { 76, { 76, 0x00, 1, 0x40, 1,    1,    1,  0,  57, 4}},
    { 77, { 77, 0x00, 1, 0x05, 1,    1,    1,  0,   5, 4}},
    { 78, { 78, 0x00, 1, 0x0F, 1,  127,  127,  0,  15, 5}},
    { 79, { 79, 0x00, 1, 0x04, 1,    0,   32,  0,   4, 9}},
    { 80, { 80, 0x00, 1, 0x04, 1,    1,   32,  0,   4, 9}},
    { 81, { 81, 0x00, 1, 0x04, 1,    2,   32,  0,   4, 9}},
    { 82, { 82, 0x00, 1, 0x04, 1,    3,   32,  0,   4, 9}},
    { 83, { 83, 0x00, 1, 0x04, 1,    4,   32,  0,   4, 9}},
    { 84, { 84, 0x00, 1, 0x04, 1,    5,   32,  0,   4, 9}},
    { 85, { 85, 0x00, 1, 0x04, 1,    6,   32,  0,   4, 9}},
    { 86, { 86, 0x00, 1, 0x04, 1,    7,   32,  0,   4, 9}},
    { 87, { 87, 0x00, 1, 0x04, 1,    8,   32,  0,   4, 9}},
    { 88, { 88, 0x00, 1, 0x04, 1,    9,   32,  0,   4, 9}},
    { 89, { 89, 0x00, 1, 0x04, 1,   10,   32,  0,   4, 9}},
    { 90, { 90, 0x00, 1, 0x04, 1,   11,   32,  0,   4, 9}},
    { 91, { 91, 0x00, 1, 0x04, 1,   12,   32,  0,   4, 9}},
    { 92, { 92, 0x00, 1, 0x04, 1,   13,   32,  0,   4, 9}},
    { 93, { 93, 0x00, 1, 0x04, 1,   14,   32,  0,   4, 9}},
    { 94, { 94, 0x00, 1, 0x04, 1,   15,   32,  0,   4, 9}},
    { 95, { 95, 0x00, 1, 0x04, 1,   16,   32,  0,   4, 9}},
    { 96, { 96, 0x00, 1, 0x04, 1,   17,   32,  0,   4, 9}},
    { 97, { 97, 0x00, 1, 0x04, 1,   18,   32,  0,   4, 9}},
    { 98, { 98, 0x00, 1, 0x04, 1,   19,   32,  0,   4, 9}},
    { 99, { 99, 0x00, 1, 0x04, 1,   20,   32,  0,   4, 9}},
    {100, {100, 0x00, 1, 0x04, 1,   21,   32,  0,   4, 9}},
    {101, {101, 0x00, 1, 0x04, 1,   22,   32,  0,   4, 9}},
    {102, {102, 0x00, 1, 0x04, 1,   23,   32,  0,   4, 9}},
    {103, {103, 0x00, 1, 0x04, 1,   24,   32,  0,   4, 9}},
    {104, {104, 0x00, 1, 0x04, 1,   25,   32,  0,   4, 9}},
    {105, {105, 0x00, 1, 0x04, 1,   26,   32,  0,   4, 9}},
    {106, {106, 0x00, 1, 0x04, 1,   27,   32,  0,   4, 9}},
    {107, {107, 0x00, 1, 0x04, 1,   28,   32,  0,   4, 9}},
    {108, {108, 0x00, 1, 0x04, 1,   29,   32,  0,   4, 9}},
    {109, {109, 0x00, 1, 0x04, 1,   30,   32,  0,   4, 9}},
    {110, {110, 0x00, 1, 0x04, 1,   31,   32,  0,   4, 9}},
    {111, {111, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {112, {112, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {113, {113, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {114, {114, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {115, {115, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {116, {116, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {117, {117, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {118, {118, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {119, {119, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {120, {120, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {121, {121, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {122, {122, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {123, {123, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {124, {124, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {125, {125, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {126, {126, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {127, {127, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {128, {128, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {129, {129, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {130, {130, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {131, {131, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {132, {132, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {133, {133, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {134, {134, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {135, {135, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {136, {136, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {137, {137, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {138, {138, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {139, {139, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {140, {140, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {141, {141, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {142, {142, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {143, {143, 0x00, 1, 0x00, 1,    2,   32,  0,   0, 9}},
    {144, {144, 0x00, 1, 0x1A, 1,   64,  127,  0,  26, 5}},
    {145, {145, 0x00, 1, 0x1B, 1,   64,  127,  0,  27, 5}},
    {146, {146, 0x00, 1, 0x1C, 1,   64,  127,  0,  28, 5}},
    {147, {147, 0x00, 1, 0x01, 1,    0,   44,  0,   1, 1}},
    {148, {148, 0x00, 1, 0x03, 1,    0,  127,  0,   3, 1}},
    {149, {149, 0x00, 1, 0x07, 1,    0,    4,  0,   7, 0}},
    {150, {150, 0x00, 1, 0x69, 1,   64,  127,  0,  98, 5}},
    {151, {151, 0x00, 1, 0x6A, 1,   64,  127,  0,  99, 5}},
    {152, {152, 0x00, 1, 0x6B, 1,   64,  127,  0, 100, 5}},
    {153, {153, 0x00, 1, 0x6C, 1,   64,  127,  0, 101, 5}},
    {154, {154, 0x00, 1, 0x6E, 1,   64,  127,  1, 103, 1}},
    {155, {155, 0x00, 1, 0x6D, 1,   64,  127,  1, 102, 1}},
    {156, {156, 0x40, 4, 0x00, 1,    0,    4,  0,  87, 8}},
    {157, {157, 0x40, 4, 0x00, 0,    1,    5,  1,   0, 3}},
    {158, {158, 0x40, 4, 0x01, 1,   64,   76, 52,  88, 3}},
    {159, {159, 0x40, 4, 0x02, 1,   64,   40,  4,  89, 3}},
    {160, {160, 0x40, 4, 0x03, 1,    7,  120,  1,  90, 3}},
    {161, {161, 0x40, 4, 0x04, 1,    0,    1,  0,  91, 3}},
    {162, {162, 0x00, 1, 0x01, 1,    0,  127,  0,   1, 0}},
    {163, {163, 0x00, 0, 0x00, 0,   32,    1,  0, 255, 4}},
    {164, {164, 0x00, 0, 0x00, 0,    0,    0,  0, 255, 0}},
    {165, {165, 0x00, 0, 0x00, 0,    0,    0,  0, 255, 0}},
    {166, {159, 0x40, 4, 0x02, 1,   64,   54, 14,  89, 3}},
    {167, {159, 0x40, 4, 0x02, 1,   64,   58, 28,  89, 3}},
    {168, {168, 0x00, 2, 0x02, 1,   64,  127,  0,   2, 3}},
    {169, {169, 0x00, 2, 0x01, 1,   64,  127,  0,   1, 3}},
    {170, {170, 0x00, 2, 0x00, 1,   64,  127,  0,   0, 3}},
    {171, {171, 0x00, 2, 0x04, 1,   64,  127,  0,   4, 3}},
    {172, {172, 0x00, 2, 0x0A, 1,    1,    1,  0,  10, 3}},
    {173, {173, 0x00, 2, 0x09, 1,    1,    1,  0,   9, 3}},
    {174, {174, 0x00, 2,  255, 1,   64,  127,  0, 255, 3}},
    {175, {175, 0x00, 2,  255, 1,   64,  127,  0, 255, 3}},
    {176, {176, 0x00, 2,  255, 1,   64,  127,  0, 255, 3}},
    {177, {177, 0x00, 2, 0x0C, 1,   64,  127,  0,  12, 3}},
    {178, {178, 0x00, 2, 0x0B, 1,   64,  127,  0,  11, 3}},
    {179, {179, 0x00, 2, 0x05, 1,   40,  127,  0,   5, 3}},
    {180, {180, 0x00, 2, 0x06, 1,    0,  127,  0,   6, 3}},
    {181, {181, 0x00, 2, 0x07, 1,    0,  127,  0,   7, 3}},
    {182, {182, 0x00, 2,  255, 1,    0,  127,  0, 255, 3}},
    {183, {183, 0x00, 2,  255, 1,    0,   11,  0, 255, 1}},
    {184, {184, 0x00, 2,  255, 1,    0,  127,  0, 255, 1}},
    {185, {185, 0x00, 2, 0x08, 1,    0,    1,  0,   8, 1}},
    {186, {186, 0x00, 2, 0x03, 1,    0,  127,  0,   3, 1}},
    {187, {187, 0x00, 2,  255, 1,    0,    1,  0, 255, 4}},
    {188, {188, 0x00, 2, 0x0D, 1,   64,  127,  0,  13, 5}},
    {189, {189, 0x00, 2, 0x0E, 1,   64,  127,  0,  14, 5}},
    {190, {190, 0x00, 2, 0x0F, 1,   64,  127,  0,  15, 5}},
    {191, {191, 0x01, 5, 0x2C, 1,   64,  127,  0,  39, 3}},
    {192, {192, 0x01, 5, 0x2D, 1,   64,  127,  0,  40, 3}},
    {193, {193, 0x01, 5, 0x2E, 1,   64,  127,  0,  41, 3}},
    {194, {194, 0x01, 5, 0x2E, 1,   64,  127,  0, 255, 3}},
    {195, {195, 0x01, 5, 0x2E, 1,    0,    1,  0, 255, 3}},
    {196, {196, 0x01, 5, 0x2E, 1,   64,  127,  0, 255, 3}},
    {197, {197, 0x01, 5, 0x2E, 1,   64,  127,  0, 255, 3}},
    {198, {198, 0x01, 5, 0x22, 1,    0,  127,  0,  29, 3}},
    {199, {199, 0x01, 5, 0x23, 1,    0,  127,  0,  30, 3}},
    {200, {200, 0x01, 5, 0x24, 1,    0,  127,  0,  31, 3}},
    {201, {201, 0x01, 5, 0x25, 1,    0,  127,  0,  32, 3}},
    {202, {202, 0x01, 5, 0x26, 1,    0,  127,  0,  33, 3}},
    {203, {203, 0x01, 5, 0x27, 1,    0,  127,  0,  34, 3}},
    {204, {204, 0x01, 5, 0x28, 1,    0,  127,  0,  35, 3}},
    {205, {205, 0x01, 5, 0x29, 1,    0,  127,  0,  36, 3}},
    {206, {206, 0x01, 5, 0x2A, 1,    0,  127,  0,  37, 3}},
    {207, {207, 0x01, 5, 0x2B, 1,    0,  127,  0,  38, 3}},
    {208, {208, 0x01, 5, 0x30, 1,    0,  127,  0,  42, 3}},
    {209, {209, 0x01, 5, 0x31, 1,    0,  127,  0,  43, 3}},
    {210, {210, 0x01, 5, 0x32, 1,    0,  127,  0,  44, 3}},
    {211, {211, 0x01, 5, 0x33, 1,    0,  127,  0,  45, 3}},
    {212, {212, 0x01, 5, 0x34, 1,    0,  127,  0,  46, 3}},
    {213, {213, 0x01, 5, 0x35, 1,    0,  127,  0,  47, 3}},
    {214, {214, 0x01, 5, 0x56, 1,   64,  127,  0,  70, 3}},
    {215, {215, 0x01, 5, 0x57, 1,   64,  127,  0,  71, 3}},
    {216, {216, 0x01, 5, 0x58, 1,   64,  127,  0,  72, 3}},
    {217, {217, 0x01, 5, 0x59, 1,   64,  127,  0,  73, 3}},
    {218, {218, 0x01, 5, 0x5A, 1,    0,    1,  0,  74, 3}},
    {219, {219, 0x01, 5, 0x5B, 1,   64,  127,  0,  75, 3}},
    {220, {220, 0x01, 5, 0x5C, 1,   64,  127,  0,  76, 3}},
    {221, {221, 0x01, 5, 0x42, 2,    0,  127,  0,  50, 3}},
    {222, {222, 0x01, 5, 0x44, 2,    0,  127,  0,  52, 3}},
    {223, {223, 0x01, 5, 0x46, 2,    0,  127,  0,  54, 3}},
    {224, {224, 0x01, 5, 0x48, 2,    0,  127,  0,  56, 3}},
    {225, {225, 0x01, 5, 0x4A, 2,    0,  127,  0,  58, 3}},
    {226, {226, 0x01, 5, 0x4C, 2,    0,  127,  0,  60, 3}},
    {227, {227, 0x01, 5, 0x4E, 2,    0,  127,  0,  62, 3}},
    {228, {228, 0x01, 5, 0x50, 2,    0,  127,  0,  64, 3}},
    {229, {229, 0x01, 5, 0x52, 2,    0,  127,  0,  66, 3}},
    {230, {230, 0x01, 5, 0x54, 2,    0,  127,  0,  68, 3}},
    {231, {231, 0x01, 5, 0x70, 1,    0,  127,  0,  81, 3}},
    {232, {232, 0x01, 5, 0x71, 1,    0,  127,  0,  82, 3}},
    {233, {233, 0x01, 5, 0x72, 1,    0,  127,  0,  83, 3}},
    {234, {234, 0x01, 5, 0x73, 1,    0,  127,  0,  84, 3}},
    {235, {235, 0x01, 5, 0x74, 1,    0,  127,  0,  85, 3}},
    {236, {236, 0x01, 5, 0x75, 1,    0,  127,  0,  86, 3}},
    {237, {237, 0x00, 5, 0x00, 1,   64,  127,  0, 255, 3}},
    {238, {238, 0x00, 5, 0x00, 1,   64,  127,  0, 255, 3}},
    {239, {239, 0x00, 5, 0x00, 1,   64,  127,  0, 255, 3}},
    {240, {240, 0x00, 5, 0x00, 1,   64,  127,  0, 255, 3}},
    {241, {241, 0x00, 5, 0x00, 1,    0,    1,  0, 255, 3}},
    {242, {242, 0x00, 5, 0x0C, 1,   64,  127,  0, 120, 3}},
    {243, {243, 0x00, 5, 0x0D, 1,   64,  127,  0, 121, 3}},
    {244, {244, 0x00, 5, 0x02, 1,    0,  127,  0, 110, 3}},
    {245, {245, 0x00, 5, 0x03, 1,    0,  127,  0, 111, 3}},
    {246, {246, 0x00, 5, 0x04, 1,    0,  127,  0, 112, 3}},
    {247, {247, 0x00, 5, 0x05, 1,    0,  127,  0, 113, 3}},
    {248, {248, 0x00, 5, 0x06, 1,    0,  127,  0, 114, 3}},
    {249, {249, 0x00, 5, 0x07, 1,    0,  127,  0, 115, 3}},
    {250, {250, 0x00, 5, 0x08, 1,    0,  127,  0, 116, 3}},
    {251, {251, 0x00, 5, 0x09, 1,    0,  127,  0, 117, 3}},
    {252, {252, 0x00, 5, 0x0A, 1,    0,  127,  0, 118, 3}},
    {253, {253, 0x00, 5, 0x0B, 1,    0,  127,  0, 119, 3}},
    {254, {254, 0x00, 5, 0x20, 1,    0,  127,  0, 126, 3}},
    {255, {255, 0x00, 5, 0x21, 1,    0,  127,  0, 127, 3}},
    {256, {256, 0x00, 5, 0x22, 1,    0,  127,  0, 128, 3}},
    {257, {257, 0x00, 5, 0x23, 1,    0,  127,  0, 129, 3}},
    {258, {258, 0x00, 5, 0x24, 1,    0,  127,  0, 130, 3}},
    {259, {259, 0x00, 5, 0x25, 1,    0,  127,  0, 131, 3}},
    {260, {260, 0x00, 6, 0x0B, 1,   64,  127,  0,  11, 3}},
    {261, {261, 0x00, 6, 0x0E, 1,   64,  127,  1,  14, 3}},
    {262, {262, 0x00, 6, 0x13, 1,   64,  127,  0,  19, 3}},
    {263, {263, 0x00, 6, 0x12, 1,    0,  127,  0,  18, 3}},
    {264, {264, 0x00, 6, 0x14, 1,    0,  127,  0,  20, 3}},
    {265, {265, 0x00, 6, 0x11, 1,  127,  127,  0,  17, 3}},
    {266, {266, 0x00, 6, 0x04, 1,  127,  127,  0,   4, 1}},
    {267, {267, 0x00, 6, 0x59, 1,   16,   95,  0,  62, 1}},
    {268, {268, 0x00, 6, 0x60, 1,   17,   95,  0,  69, 1}},
    {269, {269, 0x00, 6, 0x00, 1,    0,    1,  0,   0, 3}},
    {270, {270, 0x00, 6, 0x32, 1,    1,    1,  0,  23, 4}},
    {271, {271, 0x00, 6, 0x33, 1,    1,    1,  0,  24, 4}},
    {272, {272, 0x00, 6, 0x39, 1,    1,    1,  0,  30, 4}},
    {273, {273, 0x00, 6, 0x3A, 1,    1,    1,  0,  31, 4}},
    {274, {274, 0x00, 6, 0x3B, 1,    1,    1,  0,  32, 4}},
    {275, {275, 0x00, 6, 0x40, 1,    1,    1,  0,  37, 4}},
    {276, {276, 0x00, 7, 0x26, 1,    0,  127,  0, 131, 4}},
    {277, {277, 0x00, 7, 0x26, 1,    0,  127,  0, 131, 4}},
    {278, {278, 0x00, 7, 0x26, 1,    0,  127,  0, 131, 2}},
    {279, {279, 0x00, 7, 0x26, 1,    0,  127,  0, 131, 2}},
    {280, {280, 0x00, 7, 0x26, 1,    0,  127,  0, 131, 2}},
    {281, {281, 0x00, 7, 0x26, 1,    0,  127,  0, 131, 2}},
    {310, {310, 0x00, 3, 0x00, 1,   64,  127,  0,   0, 0}},
    {311, {311, 0x00, 3, 0x00, 1,  127,  127,  0,   0, 0}},
};
// clang-format on

// The ten words of a row, without its value rules (checked by name below)
// its channel form (ControllerPathTest frames each row's) and its name (the
// names of the image, ParamNamesTest).
ParamBinding Words(ParamBinding b) {
    // b is a copy, so the caller's record is untouched. The six members set here must end up equal
    // to what the entries of kExpected hold for them, since those give ten values and leave the
    // rest at their defaults. If a default in ParamBinding changes, this function has to follow,
    // or records with equal words can compare as different. Such a failure is hard to read,
    // because PrintTo shows the ten words alone and both sides then look the same.
    b.rule = RowRule::Image;
    b.text = ValueText::Plain;
    // Marks a row that is in no run. 0 would not do as the neutral value, because it is the first
    // place of a run, as for kRowElementReserve.
    b.run = -1;
    b.follow = FollowUp::None;
    b.controller = {};
    b.name = {};
    return b;
}

// Lists the rows in rising order: first 0 up to kBindingTableRows - 1, then the two that stand
// apart. With the numbers in kExpected this gives 0 to 281 followed by 310 and 311, 284 rows in
// all. The tests that walk the whole table go through this list, so a row added outside the main
// block must be appended here to be covered.
std::vector<int> AllRows() {
    std::vector<int> rows;
    for (int r = 0; r < kBindingTableRows; ++r) rows.push_back(r);
    // These two lie past a gap, so the loop above does not reach them. Their order matters, as the
    // result is compared element by element with kExpected, where 310 comes before 311.
    rows.push_back(kRowCtrlWheel);
    rows.push_back(kRowCtrlTest);
    return rows;
}

// First proves that the expected list is complete, then looks each row up twice: once by the call
// that aborts on a bad number and once by the one that returns an optional. Both must give the
// same ten words, so the two ways into the table cannot drift apart.
TEST(BindingTable, EveryRowMatchesTheWrittenOutTable) {
    // The expected list itself must name each row once, so no row goes unchecked.
    std::vector<int> listed;
    for (const auto& e : kExpected) listed.push_back(e.row);
    // Vector equality compares length, order and content, so a missing row, a row given twice and
    // two rows swapped all fail here. It is an ASSERT because the loop below proves nothing about
    // a row that is not in the list.
    ASSERT_EQ(listed, AllRows());

    for (const auto& e : kExpected) {
        // Adds the row number to a failure inside this pass. The printed record shows only the
        // index, which for rows 5, 166 and 167 is the number of another row.
        SCOPED_TRACE(::testing::Message() << "row " << e.row);
        // Has to come before LookupBinding, which ends the process on a number that is not a row.
        // Stopping here fails this one test and lets the rest of the program run.
        ASSERT_TRUE(IsBindingRow(e.row));
        // An EXPECT, so a row with wrong words does not end the loop and one run can report
        // several of them.
        EXPECT_EQ(Words(LookupBinding(e.row)), e.words);
        const auto found = FindBinding(e.row);
        // The optional is dereferenced below, and doing that to an empty one is undefined, so the
        // test must leave here if no record came back.
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(Words(*found), e.words);
    }
}

// Walks the table and collects the rows whose index is not their own number. Rows 5, 166 and 167
// reuse the index of rows 4 and 159 but have other ranges, so the index alone cannot tell such
// rows apart; code that needs the range has to keep the row number.
TEST(BindingTable, IndexDiffersFromRowOnlyForTheAlternativeRanges) {
    std::vector<std::pair<int, int>> aliases;
    for (int row : AllRows()) {
        const int index = LookupBinding(row).index;
        // Stored as row first and index second, in the order of AllRows, which is why the expected
        // pairs below rise by row.
        if (index != row) aliases.emplace_back(row, index);
    }
    // The whole list is compared, so an unplanned fourth alias fails just as a lost one does.
    const std::vector<std::pair<int, int>> expected{{5, 4}, {166, 159}, {167, 159}};
    EXPECT_EQ(aliases, expected);

    // The alternatives keep their own ranges.
    EXPECT_EQ(LookupBinding(kRowDeviceNumberWide).maxValue, 31);
    // Rows 4 and 5 share index 4, one ranging from 0 to 15 and the other from 0 to 31. A value of
    // 20 fits the wide row only, so the two cannot be merged.
    EXPECT_EQ(LookupBinding(kRowDeviceNumber).maxValue, 15);
    // Index 159 has three ranges: 4 to 40 in row 159, 14 to 54 in row 166 and 28 to 58 in row 167.
    // A value of 10 is thus in range for the first alone, and 56 for the last alone.
    EXPECT_EQ(LookupBinding(kRowEqMidFrequency).minValue, 14);
    EXPECT_EQ(LookupBinding(kRowEqHighFrequency).maxValue, 58);
}

// The mark 255 cannot be mistaken for a real offset, as the greatest one in kExpected is 131. Code
// that reads or writes by imageOffset has to test for the mark first. The list is compared as a
// whole, so a row that gains or loses its storage fails either way.
TEST(BindingTable, ExactlyTheListedRowsHaveNoStorage) {
    std::vector<int> noStorage;
    for (int row : AllRows())
        if (LookupBinding(row).imageOffset == 255) noStorage.push_back(row);
    // The offset alone decides. Row 8 is listed though it has the low address 0x0D and size 1, and
    // row 44 is listed while row 45, at the same low address 0x41, is stored at 58. Row 157 is not
    // listed: its size is 0, but its offset is 0 and not 255.
    const std::vector<int> expected{4,   5,   8,   9,   10,  11,  12,  44,  57,  58,
                                    163, 164, 165, 174, 175, 176, 182, 183, 184, 187,
                                    194, 195, 196, 197, 237, 238, 239, 240, 241};
    EXPECT_EQ(noStorage, expected);
}

// Pins two rows by name. The full comparison covers further cases, such as row 1, whose default 0
// lies below its minimum 1. Code that starts from defValue therefore cannot take it to lie between
// minValue and maxValue.
TEST(BindingTable, DefaultsOutsideTheirRangeAreKept) {
    // The default is only the first value a control shows; these rows carry
    // one outside their range and must not be "corrected".
    const ParamBinding thru = LookupBinding(kRowMidiThru);
    // Row 163 holds 32 with a range of 0 to 1; clamping the default to the range would give 1 and
    // fail here.
    EXPECT_EQ(thru.defValue, 32);
    EXPECT_EQ(thru.maxValue, 1);
    const ParamBinding eqFreq = LookupBinding(kRowEqFrequency);
    // Row 159 allows 4 to 40, so its default lies 24 above the maximum. The same default stands in
    // rows 166 and 167, above their maxima of 54 and 58.
    EXPECT_EQ(eqFreq.defValue, 64);
    EXPECT_EQ(eqFreq.maxValue, 40);
    // Spells out the relation behind the two numbers, so that new values in the lines above cannot
    // quietly bring the default into range.
    EXPECT_GT(eqFreq.defValue, eqFreq.maxValue);
}

// Both query functions must turn down a number that is not a row without ending the process, which
// lets a caller test a number before using it. LookupBinding is not called here because it aborts
// on such input; the death test below covers that.
TEST(BindingTable, NumbersOutsideTheTableAreNotRows) {
    // The values sit mostly at edges: -1 is just below the first row, 282 just past the main
    // block, and 309 and 312 on either side of the pair 310 and 311. 283 and 300 lie inside the
    // gap. INT_MIN and INT_MAX cover the extremes of int, where arithmetic on the row number
    // before the comparison could overflow.
    for (int row : {-1, 282, 283, 300, 309, 312, 999, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(::testing::Message() << "row " << row);
        EXPECT_FALSE(IsBindingRow(row));
        EXPECT_FALSE(FindBinding(row).has_value());
    }
}

// Each EXPECT_DEATH runs its call in a child process, which must end with a failure, and then
// searches the child's error output for the pattern. The DeathTest ending of the suite name makes
// GoogleTest run this suite ahead of the ordinary ones, before they could start threads.
TEST(BindingTableDeathTest, LookupOfANonRowAborts) {
    // The pattern is the rejected number, so the abort has to name the row that was asked for; a
    // crash that does not print it fails the test. The three numbers are the first past the main
    // block, the one just below zero and the last of the gap before 310.
    EXPECT_DEATH(LookupBinding(282), "282");
    EXPECT_DEATH(LookupBinding(-1), "-1");
    EXPECT_DEATH(LookupBinding(309), "309");
}

// The value rules of a row are part of its record: how it is kept, how it
// reads, its place in a run and what follows a write.
TEST(BindingTable, RowsCarryTheirValueRules) {
    // Holds a row with four of the members that Words blanks out, so this test checks what the
    // table comparison leaves aside. The controller and name members are in neither.
    struct Case {
        int row;
        RowRule rule;
        ValueText text;
        // Zero-based place in the run, or -1 for a row outside one. The row 5 past kRowRcvChannel
        // has place 5 and the last one has 31, which makes that run 32 rows long.
        int run;
        FollowUp follow;
    };
    // A sample of rows, with runs checked mainly at their ends, where a wrong start or length
    // shows. The four values are set separately and none follows from another: kRowPitchControl
    // and kRowScaleTuning both read as Centred, yet differ in rule and in follow-up. A run may
    // also go on across a change of rule: kRowVariationPairLast has place 9 and ParamPair, and the
    // row after it has place 10 and Image.
    const Case cases[] = {
        {kRowVolume, RowRule::Image, ValueText::Plain, -1, FollowUp::None},
        {kRowMasterTune, RowRule::MasterTune, ValueText::MasterTune, -1, FollowUp::None},
        {kRowDeviceNumberWide, RowRule::DeviceNumber, ValueText::PlusOne, -1, FollowUp::None},
        {kRowDetune, RowRule::Detune, ValueText::DetuneHz, -1, FollowUp::None},
        {kRowScaleNote, RowRule::ScaleNote, ValueText::NoteName, -1, FollowUp::RedrawScaleTuning},
        {kRowScaleTuning, RowRule::ScaleTuning, ValueText::Centred, -1, FollowUp::None},
        {kRowPitchControl, RowRule::Image, ValueText::Centred, -1, FollowUp::PlayControllerTest},
        {kRowLfoFmodDepth, RowRule::Image, ValueText::Plain, -1, FollowUp::PlayControllerTest},
        {kRowEffectType, RowRule::EffectType, ValueText::Plain, -1, FollowUp::None},
        {kRowNoteLimits, RowRule::NoteLimits, ValueText::Plain, -1, FollowUp::None},
        {kRowRcvChannel + 5, RowRule::RcvChannel, ValueText::RcvChannel, 5, FollowUp::None},
        {kRowRcvChannelLast, RowRule::RcvChannel, ValueText::RcvChannel, 31, FollowUp::None},
        {kRowElementReserve, RowRule::ElementReserve, ValueText::Plain, 0,
         FollowUp::RedrawFreeElements},
        {kRowElementReserveLast, RowRule::ElementReserve, ValueText::Plain, 31,
         FollowUp::RedrawFreeElements},
        {kRowFreeElements, RowRule::FreeElements, ValueText::Plain, -1, FollowUp::None},
        {kRowBank, RowRule::Bank, ValueText::Bank, -1, FollowUp::None},
        {kRowEqBand, RowRule::EqBand, ValueText::Plain, -1, FollowUp::None},
        {kRowEqHighFrequency, RowRule::Image, ValueText::EqFrequency, -1, FollowUp::None},
        {kRowCtrlMessages, RowRule::CtrlMessages, ValueText::Plain, -1, FollowUp::PanelUpdate},
        {kRowDrumKeyMode, RowRule::DrumKeyMode, ValueText::Plain, -1, FollowUp::None},
        {kRowVariationConnection, RowRule::Image, ValueText::Connection, -1, FollowUp::PanelUpdate},
        {kRowVariationDepth, RowRule::ControlDepth, ValueText::Centred, -1, FollowUp::None},
        {kRowInsertionDepth, RowRule::ControlDepth, ValueText::Centred, -1, FollowUp::None},
        {kRowReverbParamFirst, RowRule::Image, ValueText::EffectParam, 0, FollowUp::None},
        {kRowReverbParamLast, RowRule::Image, ValueText::EffectParam, 15, FollowUp::None},
        {kRowVariationParamFirst, RowRule::ParamPair, ValueText::EffectParam, 0, FollowUp::None},
        {kRowVariationPairLast, RowRule::ParamPair, ValueText::EffectParam, 9, FollowUp::None},
        {kRowVariationPairLast + 1, RowRule::Image, ValueText::EffectParam, 10, FollowUp::None},
        {kRowInsertionParamLast, RowRule::Image, ValueText::EffectParam, 15, FollowUp::None},
        {kRowAdRcvChannel, RowRule::Image, ValueText::RcvChannel, -1, FollowUp::None},
        {kRowCtrlWheel, RowRule::CtrlWheel, ValueText::Plain, -1, FollowUp::None},
        {kRowCtrlTest, RowRule::CtrlTest, ValueText::Plain, -1, FollowUp::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row);
        // The row constants have to be real rows, as a bad one would abort the process here and
        // not just fail the test. The record is fetched once and checked with four EXPECTs, so a
        // wrong rule does not hide a wrong run.
        const ParamBinding b = LookupBinding(c.row);
        EXPECT_EQ(b.rule, c.rule);
        EXPECT_EQ(b.text, c.text);
        EXPECT_EQ(b.run, c.run);
        // None is compared like the other values, so a sampled row that gains a follow-up by
        // mistake fails too.
        EXPECT_EQ(b.follow, c.follow);
    }
}

} // namespace
} // namespace ondrix
