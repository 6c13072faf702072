#include "directories/CEntryIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using CKeyValues = std::vector<std::pair<std::string, std::uint32_t>>;

CEntryIndex IndexOf(const CKeyValues& keys) {
    CEntryIndex index;
    for (const auto& [key, nValue] : keys) {
        index.Add(key, nValue);
    }
    return index;
}

struct CFindCase {
    std::string m_strName;
    CKeyValues m_added;
    std::string m_strKey;
    std::uint32_t m_nValue;
};

class EntryIndexFind : public testing::TestWithParam<CFindCase> {};

TEST_P(EntryIndexFind, AnswersForWholeKeysWithTheFirstValue) {
    EXPECT_EQ(IndexOf(GetParam().m_added).Find(GetParam().m_strKey), GetParam().m_nValue);
}

const std::string kNul("a\0b", 3);
const std::string kLong = "044525225 30101810400000000225";
const std::string kLongNul("044525225\0" "30101810400000000225", 30);

INSTANTIATE_TEST_SUITE_P(Cases, EntryIndexFind, testing::Values(
    CFindCase{"FirstValueStays", {{"810", 1}, {"840", 2}, {"810", 3}}, "810", 1},
    CFindCase{"LaterKey", {{"810", 1}, {"840", 2}, {"810", 3}}, "840", 2},
    CFindCase{"Absent", {{"810", 1}}, "978", CEntryIndex::kNone},
    CFindCase{"PrefixIsAnotherKey", {{"40702", 0}}, "4070", CEntryIndex::kNone},
    CFindCase{"LongerIsAnotherKey", {{"40702", 0}}, "407020", CEntryIndex::kNone},
    CFindCase{"BlanksCount", {{"40702", 0}}, "40702 ", CEntryIndex::kNone},
    CFindCase{"EmptyKey", {{"", 7}, {"0", 8}}, "", 7},
    CFindCase{"EmptyIsNotNul", {{"", 7}}, std::string(1, '\0'), CEntryIndex::kNone},
    CFindCase{"NulInside", {{kNul, 4}, {"a", 5}}, kNul, 4},
    CFindCase{"StopsNotAtNul", {{kNul, 4}}, "a", CEntryIndex::kNone},
    CFindCase{"UpperHalfBytes", {{"\x80\xFF\xA0", 6}}, "\x80\xFF\xA0", 6},
    CFindCase{"ZeroValue", {{"x", 0}}, "x", 0},
    CFindCase{"NothingAdded", {}, "", CEntryIndex::kNone},
    CFindCase{"LongFirstValueStays", {{kLong, 1}, {"810", 2}, {kLong, 3}}, kLong, 1},
    CFindCase{"LongPrefixIsAnotherKey", {{kLong, 1}}, kLong.substr(0, 29), CEntryIndex::kNone},
    CFindCase{"LongerByABlank", {{kLong, 1}}, kLong + " ", CEntryIndex::kNone},
    CFindCase{"LongWithNul", {{kLongNul, 5}, {kLong, 6}}, kLongNul, 5},
    CFindCase{"LongNotMistakenForNul", {{kLongNul, 5}}, kLong, CEntryIndex::kNone}),
    [](const testing::TestParamInfo<CFindCase>& caseInfo) { return caseInfo.param.m_strName; });

TEST(EntryIndex, EmptyIndexHoldsNothing) {
    const CEntryIndex index;
    EXPECT_EQ(index.Find(""), CEntryIndex::kNone);
    EXPECT_EQ(index.Find("810"), CEntryIndex::kNone);
    EXPECT_EQ(index.Find("044525225 30101810400000000225"), CEntryIndex::kNone);
}

TEST(EntryIndex, ClearForgetsEarlierKeys) {
    CEntryIndex index = IndexOf({{"810", 1}, {"044525225 30101810400000000225", 2}});
    index.Clear();
    EXPECT_EQ(index.Find("810"), CEntryIndex::kNone);
    EXPECT_EQ(index.Find("044525225 30101810400000000225"), CEntryIndex::kNone);
    index.Add("810", 3);
    EXPECT_EQ(index.Find("810"), 3u);
}

// Keys up to 7 bytes are packed whole into a word, longer ones hashed from words, half words and
// single bytes by length: keys differing in one byte at any place of any length must stay apart.
TEST(EntryIndex, KeysOfEveryLengthDifferInEachByte) {
    for (std::size_t nLength = 1; nLength <= 24; ++nLength) {
        const std::string key(nLength, '7');
        CKeyValues keys{{key, 100}};
        for (std::size_t i = 0; i < nLength; ++i) {
            std::string other = key;
            other[i] = '8';
            keys.emplace_back(other, static_cast<std::uint32_t>(i));
        }
        const CEntryIndex index = IndexOf(keys);
        for (const auto& [strKey, nValue] : keys) {
            EXPECT_EQ(index.Find(strKey), nValue) << "length " << nLength << " key " << strKey;
        }
        EXPECT_EQ(index.Find(key.substr(1)), CEntryIndex::kNone) << "length " << nLength;
        EXPECT_EQ(index.Find(key + "7"), CEntryIndex::kNone) << "length " << nLength;
    }
}

// Two long keys whose hashes share the tag and the low bits that choose a slot in a table of up to
// eight, found by trying "key0", "key1", ... in turn; the index must tell them apart by their bytes.
const char* const kFirstOfPair = "key50874";
const char* const kSecondOfPair = "key589828";

TEST(EntryIndex, KeysWithOneTagAndSlotAreToldApartByTheirBytes) {
    const std::uint64_t nFirst = CEntryIndex::Hash(kFirstOfPair);
    const std::uint64_t nSecond = CEntryIndex::Hash(kSecondOfPair);
    ASSERT_EQ(nFirst >> 32, nSecond >> 32) << "the hash changed: search for another pair";
    ASSERT_EQ(nFirst & 7, nSecond & 7) << "the hash changed: search for another pair";
    CEntryIndex index;  // four slots for two keys
    index.Add(kFirstOfPair, 1);
    EXPECT_EQ(index.Find(kSecondOfPair), CEntryIndex::kNone);
    index.Add(kSecondOfPair, 2);
    EXPECT_EQ(index.Find(kFirstOfPair), 1u);
    EXPECT_EQ(index.Find(kSecondOfPair), 2u);
    index.Add(kSecondOfPair, 3);
    EXPECT_EQ(index.Find(kSecondOfPair), 2u);
}

// Directory-sized: many keys of random bytes and lengths with repeats, against a reference map;
// the tables grow many times over, probe runs wrap round their ends and absent keys pass the filter
// now and then.
TEST(EntryIndex, AgreesWithAMapOnManyKeys) {
    std::mt19937 random(7);
    const auto randomKey = [&random] {
        std::string key(std::uniform_int_distribution<std::size_t>(0, 40)(random), ' ');
        for (char& c : key) {
            c = static_cast<char>(std::uniform_int_distribution<int>(0, 3)(random) == 0
                                      ? std::uniform_int_distribution<int>(0, 255)(random)
                                      : '0' + std::uniform_int_distribution<int>(0, 2)(random));
        }
        return key;
    };
    constexpr std::uint32_t kKeys = 50000;
    CEntryIndex index;
    std::map<std::string, std::uint32_t> reference;
    for (std::uint32_t nValue = 0; nValue < kKeys; ++nValue) {
        const std::string key = randomKey();
        index.Add(key, nValue);
        reference.emplace(key, nValue);
    }
    ASSERT_LT(reference.size(), kKeys);  // some keys came again
    for (const auto& [key, nValue] : reference) {
        ASSERT_EQ(index.Find(key), nValue) << key;
    }
    for (int i = 0; i < 50000; ++i) {
        const std::string key = randomKey() + "x";
        const auto it = reference.find(key);
        ASSERT_EQ(index.Find(key), it == reference.end() ? CEntryIndex::kNone : it->second) << key;
    }
}

}  // namespace
