#pragma once
// The coin service: every operation goes to the store under "coins" (nothing is cached), saves
// after each change and announces the new balance (the main menu's coin labels listen).
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

class CashManager : public ty::Component {
public:
    static inline ty::Ref<CashManager> Instance;

    // Registered at creation as well as at the first frame, so menus and levels created in the
    // same scene load can read the balance in their own first frame.
    void Awake() override;
    void Start() override;

    int CheckCash();
    void CashDebit(int _amount);
    void CashCredit(int _amount);

    // The balance after each change.
    ty::Event<int> onBalanceChanged;
};
