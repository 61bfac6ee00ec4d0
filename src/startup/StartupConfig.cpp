/*
 * Builds the set of start-up addresses from three layers. CurrentAddresses starts from the
 * compiled-in defaults and lets the environment and then the stored overrides replace the fields
 * they fill in. The environment is read afresh on each call, while the overrides stay in one
 * shared static until SetAddressOverrides replaces them.
 */
#include "startup/StartupConfig.h"

#include <cstdlib>

namespace startup {

namespace {

// The maker's hosting; builds for release replace them with -DSR_BANNER_URL=... and friends.
#ifndef SR_BANNER_URL
#define SR_BANNER_URL "https://promo.shadow-riser.example/and/banner.txt"
#endif
#ifndef SR_BANNER_URL_IOS
#define SR_BANNER_URL_IOS "https://promo.shadow-riser.example/ios/banner.txt"
#endif
#ifndef SR_TERMS_URL
#define SR_TERMS_URL "https://shadow-riser.example/terms.html"
#endif
#ifndef SR_PRIVACY_URL
#define SR_PRIVACY_URL "https://shadow-riser.example/privacy.html"
#endif
#ifndef SR_STORE_URL
#define SR_STORE_URL "https://play.google.com/store/apps/details?id={id}"
#endif

StartupAddresses& Overrides() {
    static StartupAddresses overrides;
    return overrides;
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// An empty value means "not set", so a layer cannot blank an address.
void Apply(std::string& field, const std::string& value) {
    if (!value.empty()) field = value;
}

}  // namespace

StartupAddresses DefaultAddresses() {
    return {SR_BANNER_URL, SR_BANNER_URL_IOS, SR_TERMS_URL, SR_PRIVACY_URL, SR_STORE_URL};
}

StartupAddresses EnvironmentAddresses() {
    return {Env("SR_BANNER_URL"), Env("SR_BANNER_URL_IOS"), Env("SR_TERMS_URL"), Env("SR_PRIVACY_URL"),
            Env("SR_STORE_URL")};
}

void SetAddressOverrides(const StartupAddresses& overrides) { Overrides() = overrides; }

StartupAddresses CurrentAddresses() {
    StartupAddresses a = DefaultAddresses();
    // Later layers win: if the environment and the overrides both give terms, the override stays;
    // if only the environment does, its value replaces the default.
    for (const StartupAddresses& layer : {EnvironmentAddresses(), Overrides()}) {
        Apply(a.bannerAndroid, layer.bannerAndroid);
        Apply(a.bannerIos, layer.bannerIos);
        Apply(a.terms, layer.terms);
        Apply(a.privacy, layer.privacy);
        Apply(a.storePage, layer.storePage);
    }
    return a;
}

}  // namespace startup
