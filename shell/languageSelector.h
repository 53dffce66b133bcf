#pragma once
// Picks the menu's button pictures and dialog texts by the system language,
// when its object is created, so they are ready before the menu controller
// starts. A stored "CountryCode" of "MY" gives the Malay set unless the
// language has a row of its own earlier in the table.
#include <string>

#include "platform/core/component.h"
#include "platform/ui/sprite.h"

namespace bookar {

class languageSelector : public Component {
public:
    static void describe(TypeBuilder<languageSelector>& type);

    Ref<Sprite> play;
    Ref<Sprite> howTo;
    Ref<Sprite> getTheBook;
    Ref<Sprite> tryTheApp;
    Ref<Sprite> buyTheBook;

    std::string pageSaved;
    std::string samplePage;
    std::string OK;
    std::string error;
    std::string internetError;
    std::string dismiss;

    void onCreate() override;

private:
    std::string country_;
};

}  // namespace bookar
