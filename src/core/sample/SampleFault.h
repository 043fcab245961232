#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace cli::sample {

// The sample is fixed data: a plan that cannot be laid out is a mistake in
// this code, which its tests find, never something a user can cause. It ends
// the program with the reason rather than making a wrong image.
[[noreturn]] inline void SampleFault(const std::string& what) {
    std::fprintf(stderr, "sample image: %s\n", what.c_str());
    std::abort();
}

}  // namespace cli::sample
