// The first draws of the game's random source after InitState(1), written out as numbers.
// The native tests and the browser build's smoke program both check these very values: a
// seed must give the same game under every C++ library.
#pragma once

#include <climits>

namespace seedone {

struct IntDraws {
    int minInclusive;
    int maxExclusive;
    int first[8];
};

struct FloatDraws {
    float minInclusive;
    float maxInclusive;
    float first[6];
};

inline constexpr IntDraws kIntDraws[] = {
    {0, 17, {2, 2, 7, 0, 5, 15, 8, 1}},
    {0, 4, {0, 0, 1, 0, 1, 3, 1, 0}},
    {-5, 5, {-4, -4, -1, -5, -2, 4, -1, -5}},
    {0,
     1 << 30,
     {143748951, 146465940, 484488313, 22574593, 376773980, 978563252, 505466253, 79913278}},
    // A span of 2^31 + 1 rejects about one draw in four, so this row crosses the rejection.
    {-(1 << 30),
     (1 << 30) + 1,
     {-786243921, -104765197, -1028592638, 883384681, -62809318, -913915268, 290406830,
      -881642554}},
    {INT_MIN,
     INT_MAX,
     {-1572487842, -1561619889, -209530394, -2057185276, -640387727, 1766769361, -125618636,
      -1827830536}},
};

inline constexpr FloatDraws kFloatDraws[] = {
    {0.0f,
     1.0f,
     {0.133876637f, 0.136407033f, 0.45121491f, 0.021024229f, 0.350898117f, 0.911358058f}},
    {0.0f,
     0.99f,
     {0.132537872f, 0.135042965f, 0.446702749f, 0.0208139867f, 0.347389132f, 0.902244449f}},
    {-3.5f,
     2.25f,
     {-2.73020935f, -2.71565962f, -0.9055143f, -3.37911057f, -1.48233581f, 1.74030876f}},
    {0.0f, 100.0f, {13.3876648f, 13.6407032f, 45.1214905f, 2.10242295f, 35.0898132f, 91.1358032f}},
};

}  // namespace seedone
