// What the platform services show on the screen: alerts, the loading overlay of a cloud load or
// save, and the yes/no question. The HUD (UIManager) is the view; services reach the screen only
// through this.
#pragma once

#include <functional>
#include <string>

class ServiceView {
public:
    virtual ~ServiceView() = default;

    // The view of the scene now (found or made as the HUD's instance is), or none before a HUD
    // was ever bound.
    static ServiceView* Current();
    // The view only when a HUD is in the scene now, else none (nothing is made).
    static ServiceView* IfPresent();
    // How Current and IfPresent find the view.
    static void Bind(ServiceView* (*current)(), ServiceView* (*ifPresent)());

    // A short text in the middle of the screen.
    virtual void ShowAlert(const std::string& msg) = 0;
    // The word in the player's language.
    virtual void ShowAlert(int wordCode) = 0;
    virtual void ShowLoadingUI(bool show) = 0;
    // Yes/no question with message word `type`; callback gets 1 for yes, 0 for no, once.
    virtual void OpenCheckShowAds(int type, std::function<void(int)> callback) = 0;
};
