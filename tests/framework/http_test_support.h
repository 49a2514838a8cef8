// Shared bits of the HTTP client tests: a client pointed at a fake server, and error capture.
#pragma once

#include "fake_server.h"
#include "framework/http_network_client.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavoro::testing {

// Runs the request and returns the HttpError it ends with; fails the test when it succeeds.
inline fw::HttpError httpErrorOf(QCoro::Task<fw::HttpResponse> task)
{
    try {
        auto response = runTask(std::move(task));
        ADD_FAILURE() << "request succeeded with status " << response.statusCode;
    } catch (const fw::HttpError &error) {
        return error;
    }
    throw std::runtime_error("request ended without an HttpError");
}

class HttpClientTest : public ::testing::Test {
protected:
    fw::HttpClientOptions shortOptions() const
    {
        fw::HttpClientOptions options;
        options.baseUrl = QUrl(server.baseUrl());
        options.connectTimeout = std::chrono::milliseconds(2000);
        options.receiveTimeout = std::chrono::milliseconds(2000);
        return options;
    }

    fakes::FakeServer server;
    fw::HttpNetworkClient client{shortOptions()};
};

} // namespace tavoro::testing
