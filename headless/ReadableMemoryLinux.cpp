#include "ReadableMemory.h"

#include <sys/uio.h>
#include <unistd.h>

namespace headless {

// process_vm_readv on this process: the kernel checks the address and answers EFAULT (or a short
// count) where a plain read would fault.
bool CopyReadable(uint64_t address, void* destination, size_t count) {
    iovec local{destination, count};
    iovec remote{reinterpret_cast<void*>(static_cast<uintptr_t>(address)), count};
    const ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    return copied >= 0 && static_cast<size_t>(copied) == count;
}

} // namespace headless
