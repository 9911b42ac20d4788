#include <climits>
#include <string>

#include "support/MenuSceneFixture.h"

namespace tytest {
namespace {

using CashTest = MenuSceneTest;

// The balance is a 32-bit int in the store: a change past either limit stops there, is saved
// and is logged, never wrapped into the other sign.
TEST_F(CashTest, CreditsAndDebitsSaturateAtTheIntLimits) {
    struct Case {
        int start;
        bool credit;
        int amount;
        int want;
        bool warned;
    };
    const Case cases[] = {
        {2147483000, true, 1000, INT_MAX, true},   // a win near the top
        {INT_MAX, true, INT_MAX, INT_MAX, true},
        {0, false, INT_MIN, INT_MAX, true},        // debit of -2^31 is a credit of 2^31
        {-10, false, INT_MAX, INT_MIN, true},
        {INT_MIN, true, INT_MIN, INT_MIN, true},
        {500, true, 1000, 1500, false},
        {500, false, 500, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.credit ? " + " : " - ") + std::to_string(c.amount));
        ty::PlayerPrefs::SetInt("coins", c.start);
        ty::Log::ClearCapture();
        if (c.credit) CashManager::Instance->CashCredit(c.amount);
        else CashManager::Instance->CashDebit(c.amount);
        EXPECT_EQ(CashManager::Instance->CheckCash(), c.want);
        EXPECT_EQ(Logged("warning: coins: "), c.warned);
        std::map<std::string, ty::PrefStore::Value> saved;
        std::string error;
        ASSERT_TRUE(ty::PrefStore::ReadFile(store.path(), saved, error)) << error;
        EXPECT_EQ(std::get<int32_t>(saved.at("coins")), c.want);
    }
}

}  // namespace
}  // namespace tytest
