// mexapi/page_memory.h - per-call work memory taken straight from the system.
//
// Small blocks come from the C runtime. Blocks of 256 KiB or more are mapped
// on their own, in whole huge pages, asked for as huge pages and populated in
// one request, so that a call's fresh work arrays are not faulted in a 4 KiB
// page at a time while the kernel first writes them; they go back to the
// system when released. Both
// answer nullptr when the memory cannot be had (never raise), including when
// the pages cannot be populated.
#pragma once
#include <cstddef>

namespace mexapi {

void* obtain_block(std::size_t bytes);
void return_block(void* p);  // p from obtain_block, or nullptr

}  // namespace mexapi
