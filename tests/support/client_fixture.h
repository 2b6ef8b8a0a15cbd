#pragma once
// The client as the entry builds it, against the test's own endpoints.
#include "app/client.h"
#include "support/test_endpoints.h"

struct ClientFixture : Client {
    explicit ClientFixture(const platform::Endpoints &endpoints = testEndpoints()) : Client(endpoints) {}
};
