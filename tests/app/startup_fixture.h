#pragma once

#include "app/app_binding.h"
#include "app/app_router.h"
#include "app/orvanta_application.h"
#include "channel/channel_messenger.h"
#include "core/service_registry.h"
#include "core/services/storage_service.h"
#include "support/print_capture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace orv::test {

// A service registry whose storage root lies in a temporary folder, a messenger that records
// every call reaching the plug-in's channel "hostlink" (initializeCom fails when asked to)
// and the diagnostic lines captured.
class StartupFixture : public ::testing::Test
{
protected:
    StartupFixture()
    {
        const QString base = m_dir.path();
        registry.put(std::make_shared<StorageService>([base] { return base; }));
        messenger.setHandler("hostlink", [this](const MethodCall &call, const MethodResponder &responder) {
            calls << call;
            if (comFails && call.method == "initializeCom")
                responder.error("com_init_failed", "-2147417850");
            else
                responder.success();
        });
    }

    ~StartupFixture() override
    {
        // Start-up work still on a worker ends, and its result lands, while the services
        // it uses exist.
        QThreadPool::globalInstance()->waitForDone();
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // The storage root.
    QString root() const { return m_dir.filePath("orvdata"); }

    // The root view on this registry as start-up makes it, on `clock`, with routes that
    // change without a transition; the system prefers dark.
    std::unique_ptr<OrvantaApplication> makeRootView(ClockSource &clock)
    {
        auto root = std::make_unique<OrvantaApplication>(OrvantaApplication::Options{
            .registry = &registry,
            .clock = &clock,
            .initialBinding = [this] { AppBinding::dependencies(registry); },
            .systemPrefersDark = [] { return true; },
        });
        root->router().setTransitionDuration(0);
        return root;
    }

    QStringList methods() const
    {
        QStringList names;
        for (const MethodCall &call : calls)
            names << call.method;
        return names;
    }

    QTemporaryDir m_dir;
    ServiceRegistry registry;
    ChannelMessenger messenger;
    QList<MethodCall> calls;
    bool comFails = false;
    PrintCapture printed;
};

} // namespace orv::test
