/*
 * Checks the byte-order readers against fixed bytes, in both orders and with every bit set.
 */
#include <gtest/gtest.h>

#include "win32/ByteOrder.h"

namespace {

TEST(ByteOrder, ReadsEachOrderFromTheSameBytes) {
    const uint8_t bytes[] = {0x89, 0x50, 0xFE, 0x01};
    EXPECT_EQ(win32::ReadBigEndian16(bytes), 0x8950u);
    EXPECT_EQ(win32::ReadBigEndian32(bytes), 0x8950FE01u);
    EXPECT_EQ(win32::ReadLittleEndian16(bytes), 0x5089u);
    EXPECT_EQ(win32::ReadLittleEndian32(bytes), 0x01FE5089u);
}

// Bytes of 0xFF widened through a signed type would fill the high bits; the results must stay
// these unsigned values.
TEST(ByteOrder, HighBitsNeverSpreadAsASign) {
    const uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(win32::ReadBigEndian16(bytes), 0xFFFFu);
    EXPECT_EQ(win32::ReadBigEndian32(bytes), 0xFFFFFFFFu);
    EXPECT_EQ(win32::ReadLittleEndian32(bytes), 0xFFFFFFFFu);
}

}  // namespace
