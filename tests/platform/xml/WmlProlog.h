// The prolog of a WML 1.1 deck, naming its DTD by the public id the catalogue maps.
#pragma once

#include <string>

namespace tellmar::xml::test {

inline const std::string kWml11 =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE wml PUBLIC \"-//WAPFORUM//DTD WML 1.1//EN\" "
    "\"http://www.wapforum.org/DTD/wml_1.1.xml\">\n";

}  // namespace tellmar::xml::test
