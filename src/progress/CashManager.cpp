#include "progress/CashManager.h"

#include "frontend/MainMenu.h"
#include "platform/core/Inspector.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/PrefKeys.h"

void CashManager::Awake() { Instance = this; }

void CashManager::Start() { Instance = this; }

int CashManager::CheckCash() { return ty::PlayerPrefs::GetInt(keys::kCoins, 0); }

void CashManager::CashDebit(int _amount) {
    ty::PlayerPrefs::SetInt(keys::kCoins, ty::PlayerPrefs::GetInt(keys::kCoins) - _amount);
    ty::PlayerPrefs::Save();
    if (MainMenu::instance) MainMenu::instance->DisplayCoinsInTopBar();
}

void CashManager::CashCredit(int _amount) {
    ty::PlayerPrefs::SetInt(keys::kCoins, ty::PlayerPrefs::GetInt(keys::kCoins) + _amount);
    ty::PlayerPrefs::Save();
    if (MainMenu::instance) MainMenu::instance->DisplayCoinsInTopBar();
}

TY_REFLECT(CashManager) {
    r.Instance(&CashManager::Instance);
    r.Op("CashDebit", &CashManager::CashDebit);
    r.Op("CashCredit", &CashManager::CashCredit);
}
