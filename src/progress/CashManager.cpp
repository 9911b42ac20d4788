/*
 * Changes the stored coin balance and tells listeners about it. Debit and credit both go through
 * ChangeBalance, which reads, clamps, writes and saves, and only then is the event raised with the
 * stored result. A listener that reads the balance again therefore sees the same number.
 */
#include "progress/CashManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/core/Inspector.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/PrefKeys.h"

void CashManager::Awake() { Instance = this; }

void CashManager::Start() { Instance = this; }

int CashManager::CheckCash() { return keys::Read(keys::kCoins); }

namespace {

// The balance is stored as a 32-bit int: a change past its limits stops at the limit.
int ChangeBalance(long long delta) {
    const long long before = keys::Read(keys::kCoins);
    // The sum is made in 64 bits so it cannot overflow: 2147483600 plus 100 is 2147483700, which
    // is then held at 2147483647.
    const long long wanted = before + delta;
    const long long after = std::clamp<long long>(wanted, INT32_MIN, INT32_MAX);
    if (after != wanted)
        ty::Log::Warning("coins: " + std::to_string(before) + (delta < 0 ? " - " : " + ") +
                         std::to_string(delta < 0 ? -delta : delta) + " is past the limit; the balance stays at " +
                         std::to_string(after));
    keys::Write(keys::kCoins, static_cast<int32_t>(after));
    ty::PlayerPrefs::Save();
    return static_cast<int>(after);
}

}  // namespace

// Widened before the sign is turned, because negating the smallest int would overflow.
void CashManager::CashDebit(int _amount) { onBalanceChanged.Invoke(ChangeBalance(-static_cast<long long>(_amount))); }

void CashManager::CashCredit(int _amount) { onBalanceChanged.Invoke(ChangeBalance(_amount)); }

TY_REFLECT(CashManager) {
    r.Instance(&CashManager::Instance);
    r.Op("CashDebit", &CashManager::CashDebit);
    r.Op("CashCredit", &CashManager::CashCredit);
}
