// The maker's addresses used by the start-up scene: build constants, each overridable for
// development by an environment variable and, above that, by the command line.
#pragma once

#include <string>

namespace startup {

struct StartupAddresses {
    std::string bannerAndroid;  // "banner.txt" fetched by Android and desktop builds
    std::string bannerIos;      // "banner.txt" fetched by iOS builds
    std::string terms;          // the terms page
    std::string privacy;        // the privacy policy page
    std::string storePage;      // the store's app details page; "{id}" receives the product id
};

// Build constants.
StartupAddresses DefaultAddresses();
// The environment variable of each address: SR_BANNER_URL, SR_BANNER_URL_IOS, SR_TERMS_URL,
// SR_PRIVACY_URL, SR_STORE_URL.
StartupAddresses EnvironmentAddresses();
// Command-line values (empty fields leave the others in force).
void SetAddressOverrides(const StartupAddresses& overrides);
// What is in force: command line, else environment, else build constant.
StartupAddresses CurrentAddresses();

}  // namespace startup
