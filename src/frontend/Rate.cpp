/*
 * Starsclick records and paints the chosen rating, and RateNow acts on it and closes the panel.
 */
#include "frontend/Rate.h"

#include "frontend/MainMenu.h"
#include "platform/core/Application.h"
#include "platform/core/Inspector.h"
#include "platform/ui/Image.h"

void Rate::Ratebtn() { RatePanel->SetActive(true); }

// n counts from 0: tapping the third star passes 2, stores 3, lights stars 0 to 2 and greys the
// rest.
void Rate::Starsclick(int n) {
    StarsCount = n + 1;
    for (size_t i = 0; i < stars.size(); ++i)
        stars[i]->GetComponent<ty::Image>()->sprite = static_cast<int>(i) <= n ? starimg : Starimggray;
}

void Rate::RateNow() {
    // With three stars or fewer, or none tapped yet (0), the panel just closes.
    if (StarsCount >= 4)
        ty::Application::OpenURL(MainMenu::StoreDetailsUrl(storeDetailsUrl, ty::Application::identifier()));
    RatePanel->SetActive(false);
}

void Rate::RateNO() { RatePanel->SetActive(false); }

TY_REFLECT(Rate) {
    r.Op("Ratebtn", &Rate::Ratebtn);
    r.Op("Starsclick", &Rate::Starsclick);
    r.Op("RateNow", &Rate::RateNow);
    r.Op("RateNO", &Rate::RateNO);
    r.Field("RatePanel", &Rate::RatePanel);
    r.Field("stars", &Rate::stars);
    r.Field("storeDetailsUrl", &Rate::storeDetailsUrl);
    r.Field("StarsCount", &Rate::StarsCount);
}
