// The start-up scene's texts in its eleven languages.
#pragma once

#include <vector>

#include "startup/InitLoadingLocalize.h"

namespace content::startup_text {

using Texts = std::vector<InitLoadingLocal::LocalizeInfo>;

const Texts& Loading();
const Texts& AgreementTitle();
const Texts& AgreementBody();
const Texts& ViewTerms();
const Texts& ViewPrivacy();
const Texts& Agree();
// Said in a view link, before the address, when no browser could open it.
const Texts& NoBrowser();
// Every text above, for checks that walk them all.
std::vector<const Texts*> All();

}  // namespace content::startup_text
