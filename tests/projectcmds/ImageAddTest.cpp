// Adding images with the converter: supported kinds, the conversion question and its failure, reconverting on detach.
#include <gtest/gtest.h>
