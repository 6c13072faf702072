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
    index.Reset(keys.size());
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
    CFindCase{"NothingAdded", {}, "", CEntryIndex::kNone}),
    [](const testing::TestParamInfo<CFindCase>& caseInfo) { return caseInfo.param.m_strName; });

TEST(EntryIndex, NeverResetHoldsNothing) {
    const CEntryIndex index;
    EXPECT_EQ(index.Find(""), CEntryIndex::kNone);
    EXPECT_EQ(index.Find("810"), CEntryIndex::kNone);
}

TEST(EntryIndex, ResetForgetsEarlierKeys) {
    CEntryIndex index = IndexOf({{"810", 1}});
    index.Reset(1);
    EXPECT_EQ(index.Find("810"), CEntryIndex::kNone);
    index.Add("810", 2);
    EXPECT_EQ(index.Find("810"), 2u);
}

// The hash reads words, half words and single bytes by length; keys differing in one byte at any
// position of every length up to three words must stay apart.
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

// Two keys whose hashes share the tag and the first slot of an eight-slot table, found by trying
// "k0", "k1", ... in turn; the index must tell them apart by their bytes.
const char* const kFirstOfPair = "k475932";
const char* const kSecondOfPair = "k1024845";

TEST(EntryIndex, KeysWithOneTagAndSlotAreToldApartByTheirBytes) {
    const std::uint64_t nFirst = CEntryIndex::Hash(kFirstOfPair);
    const std::uint64_t nSecond = CEntryIndex::Hash(kSecondOfPair);
    ASSERT_EQ(nFirst >> 32, nSecond >> 32) << "the hash changed: search for another pair";
    ASSERT_EQ(nFirst & 7, nSecond & 7) << "the hash changed: search for another pair";
    CEntryIndex index;
    index.Reset(2);  // eight slots
    index.Add(kFirstOfPair, 1);
    EXPECT_EQ(index.Find(kSecondOfPair), CEntryIndex::kNone);
    index.Add(kSecondOfPair, 2);
    EXPECT_EQ(index.Find(kFirstOfPair), 1u);
    EXPECT_EQ(index.Find(kSecondOfPair), 2u);
    index.Add(kSecondOfPair, 3);
    EXPECT_EQ(index.Find(kSecondOfPair), 2u);
}

// Directory-sized: many keys of random bytes and lengths with repeats, against a reference map;
// probe runs wrap round the end of the table and absent keys pass the filter now and then.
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
    index.Reset(kKeys);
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
