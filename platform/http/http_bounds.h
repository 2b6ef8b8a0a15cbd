#pragma once
// The bounds of the HTTP client's requests, kept by its fetcher process (plain C++ for it).
namespace platform::http_bounds {

// Each request may wait this long for its connection, and this long in all, before it fails.
inline constexpr long connectTimeoutMs = 3000;
inline constexpr long totalTimeoutMs = 5000;
// The files it fetches hold one short value each: a longer body ends the request as a failure,
// and the transfer stops there.
inline constexpr long largestBody = 64 * 1024;

} // namespace platform::http_bounds
