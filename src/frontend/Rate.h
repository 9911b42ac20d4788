#pragma once
// The star-rating prompt: four or five stars send the player to the app's store page.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace ty {
class Sprite;
template <class T>
class ClassBuilder;
}

class Rate : public ty::Component {
public:
    ty::Ref<ty::GameObject> RatePanel;
    std::vector<ty::Ref<ty::GameObject>> stars;
    std::shared_ptr<ty::Sprite> starimg;
    std::shared_ptr<ty::Sprite> Starimggray;
    // The store's app-details address (a build setting handed over by the scene).
    std::string storeDetailsUrl;

    void Ratebtn();
    void Starsclick(int n);
    void RateNow();
    void RateNO();

private:
    friend class ty::ClassBuilder<Rate>;
    int StarsCount = 0;
};
