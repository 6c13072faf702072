/*
 * Checks an in-memory IProfileStore through its interface: a value never written comes back as the
 * caller's default, a later write replaces an earlier one, and a value is found only under the
 * section, key and type (string or int) it was written with.
 */
#include "support/CMemoryProfileStore.h"

#include <gtest/gtest.h>

namespace {

class MemoryProfileStore : public testing::Test {
protected:
    CMemoryProfileStore m_memory;
    IProfileStore& m_store = m_memory;
};

TEST_F(MemoryProfileStore, MissingValuesGiveTheDefault) {
    EXPECT_EQ(m_store.GetString(kProfileSection, kProfileLastActions, ""), "");
    EXPECT_EQ(m_store.GetString(kProfileSection, kProfileLastActions, "d"), "d");
    EXPECT_EQ(m_store.GetInt(kProfileSection, kProfileLastNumDocs, 0), 0);
    EXPECT_EQ(m_store.GetInt(kProfileSection, kProfileLastNumDocs, -3), -3);
}

TEST_F(MemoryProfileStore, WritesReplaceAndReadBack) {
    ASSERT_TRUE(m_store.WriteString(kProfileSection, kProfileLastActions, "3, 1, 0 "));
    ASSERT_TRUE(m_store.WriteInt(kProfileSection, kProfileLastNumDocs, 12));
    ASSERT_TRUE(m_store.WriteString(kProfileSection, kProfileLastActions, ""));
    // An empty string written over a value is stored as empty and not treated as missing, so the
    // default "d" is not returned.
    EXPECT_EQ(m_store.GetString(kProfileSection, kProfileLastActions, "d"), "");
    EXPECT_EQ(m_store.GetInt(kProfileSection, kProfileLastNumDocs, 0), 12);
}

TEST_F(MemoryProfileStore, ValuesBelongToTheirSectionAndType) {
    ASSERT_TRUE(m_store.WriteInt(kProfileSection, kProfileLastNumDocs, 12));
    ASSERT_TRUE(m_store.WriteString(kProfileSection, kProfileLastActions, "7"));
    EXPECT_EQ(m_store.GetInt("Other", kProfileLastNumDocs, 0), 0);
    // A key written as an int is not found by GetString, and the string "7" is not read by GetInt,
    // so both reads give their defaults.
    EXPECT_EQ(m_store.GetString(kProfileSection, kProfileLastNumDocs, "d"), "d");
    EXPECT_EQ(m_store.GetInt(kProfileSection, kProfileLastActions, -1), -1);
}

}  // namespace
