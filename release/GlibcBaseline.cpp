// The released plugin links the C++ runtime in, and two of its objects call C library entries
// newer than the rest of it needs: libstdc++'s random_device (arc4random, glibc 2.36) and libgcc's
// unwinder (_dl_find_object, glibc 2.35). Defined here from older entries, they bind inside the
// plugin, so that it loads on every glibc since 2.34, the version of its thread functions.
#include <dlfcn.h>
#include <link.h>
#include <sys/random.h>

#include <cstdint>
#include <cstdlib>

extern "C" uint32_t arc4random() {
    uint32_t value;
    if (getentropy(&value, sizeof value) != 0)
        abort();
    return value;
}

namespace {

struct ObjectSearch {
    uintptr_t address;
    dl_find_object* found;
};

int FindObjectOfAddress(dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<ObjectSearch*>(data);
    const ElfW(Phdr)* ehFrame = nullptr;
    uintptr_t start = UINTPTR_MAX, end = 0;
    bool contains = false;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        const uintptr_t begin = info->dlpi_addr + header.p_vaddr;
        if (header.p_type == PT_GNU_EH_FRAME)
            ehFrame = &header;
        if (header.p_type != PT_LOAD)
            continue;
        start = begin < start ? begin : start;
        end = begin + header.p_memsz > end ? begin + header.p_memsz : end;
        contains |= search->address >= begin && search->address < begin + header.p_memsz;
    }
    if (!contains)
        return 0;
    search->found->dlfo_flags = 0;
    search->found->dlfo_map_start = reinterpret_cast<void*>(start);
    search->found->dlfo_map_end = reinterpret_cast<void*>(end);
    search->found->dlfo_link_map = nullptr;
    search->found->dlfo_eh_frame =
        ehFrame != nullptr ? reinterpret_cast<void*>(info->dlpi_addr + ehFrame->p_vaddr) : nullptr;
    return 1;
}

} // namespace

// What the unwinder asks: the loaded object holding an address and its frame table.
extern "C" int _dl_find_object(void* address, dl_find_object* result) {
    ObjectSearch search{reinterpret_cast<uintptr_t>(address), result};
    return dl_iterate_phdr(FindObjectOfAddress, &search) == 1 ? 0 : -1;
}
