#pragma once
// Growable array of trivially copyable values for the fetched columns. Large buffers live
// in their own anonymous memory mapping and grow with mremap, so growing never copies the
// values already fetched and never touches their pages again; small ones use realloc.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace vdb {

template <class T>
class PodBuffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PodBuffer() = default;
    ~PodBuffer() { release(); }
    PodBuffer(const PodBuffer&) = delete;
    PodBuffer& operator=(const PodBuffer&) = delete;
    PodBuffer(PodBuffer&& o) noexcept { take(o); }
    PodBuffer& operator=(PodBuffer&& o) noexcept
    {
        if (this != &o) {
            release();
            take(o);
        }
        return *this;
    }

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    size_t capacity() const { return m_cap; }
    T* data() { return m_data; }
    const T* data() const { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    T& back() { return m_data[m_size - 1]; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_size; }

    void push_back(T v)
    {
        if (m_size == m_cap) grow(m_size + 1);
        m_data[m_size++] = v;
    }
    void append(const T* p, size_t n)
    {
        if (m_size + n > m_cap) grow(m_size + n);
        std::memcpy(m_data + m_size, p, n * sizeof(T));
        m_size += n;
    }
    // n copies of v, replacing the content.
    void assign(size_t n, T v)
    {
        m_size = 0;
        if (n > m_cap) grow(n);
        for (size_t i = 0; i < n; ++i) m_data[i] = v;
        m_size = n;
    }
    void resize(size_t n)  // new values are zero
    {
        if (n > m_cap) grow(n);
        if (n > m_size) std::memset(static_cast<void*>(m_data + m_size), 0, (n - m_size) * sizeof(T));
        m_size = n;
    }
    void clear() { release(); }
    // Gives the unused tail of a mapped buffer back to the system (in place, no copy).
    void shrinkToFit()
    {
        if (!m_mapped) return;
        const size_t used = pageRound(m_size * sizeof(T));
        const size_t held = pageRound(m_cap * sizeof(T));
        if (used == 0) {
            release();
        } else if (used < held && mremap(m_data, held, used, 0) != MAP_FAILED) {
            m_cap = used / sizeof(T);
        }
    }

private:
    static constexpr size_t kMapBytes = 256 * 1024;

    static size_t pageRound(size_t bytes)
    {
        static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        return (bytes + page - 1) / page * page;
    }

    void grow(size_t need)
    {
        size_t cap = m_cap ? m_cap * 2 : 16;
        if (cap < need) cap = need;
        size_t bytes = cap * sizeof(T);
        void* p;
        if (bytes >= kMapBytes) {
            bytes = pageRound(bytes);
            if (m_mapped) {
                p = mremap(m_data, pageRound(m_cap * sizeof(T)), bytes, MREMAP_MAYMOVE);
            } else {
                p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1,
                         0);
                if (p != MAP_FAILED && m_size) std::memcpy(p, m_data, m_size * sizeof(T));
                if (p != MAP_FAILED) std::free(m_data);
            }
            if (p == MAP_FAILED) throw std::bad_alloc();
            m_mapped = true;
#ifdef MADV_POPULATE_WRITE
            // Fault the new pages in one call instead of one fault per page; an older
            // kernel refuses the advice and the pages fault in as they are written.
            const size_t old = pageRound(m_size * sizeof(T));
            if (bytes > old)
                madvise(static_cast<char*>(p) + old, bytes - old, MADV_POPULATE_WRITE);
#endif
        } else {
            p = std::realloc(m_data, bytes);
            if (!p) throw std::bad_alloc();
        }
        m_data = static_cast<T*>(p);
        m_cap = bytes / sizeof(T);
    }

    void release()
    {
        if (m_mapped)
            munmap(m_data, pageRound(m_cap * sizeof(T)));
        else
            std::free(m_data);
        m_data = nullptr;
        m_size = m_cap = 0;
        m_mapped = false;
    }

    void take(PodBuffer& o)
    {
        m_data = std::exchange(o.m_data, nullptr);
        m_size = std::exchange(o.m_size, 0);
        m_cap = std::exchange(o.m_cap, 0);
        m_mapped = std::exchange(o.m_mapped, false);
    }

    T* m_data = nullptr;
    size_t m_size = 0;
    size_t m_cap = 0;
    bool m_mapped = false;
};

}  // namespace vdb
