/*
 * Tests ServiceRegistry with small types that log their destruction and start hooks into a shared
 * Journal. It checks lookup by exact type, that the first put of a type wins, and that null puts
 * are ignored. It also checks that a start hook runs once, on the instance that was kept, that
 * registration order is recorded, and that instances are released newest first.
 */
#include "core/service_registry.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace orv;

namespace {

// Collects events in order, so a test can compare the whole sequence.
struct Journal
{
    QStringList events;
};

struct Storage
{
    explicit Storage(Journal &journal, QString name = QStringLiteral("storage"))
        : journal(journal), name(std::move(name))
    {
    }
    ~Storage() { journal.events << QStringLiteral("~") + name; }
    Journal &journal;
    QString name;
};

// Has a start hook that looks itself and its dependency up.
struct Controller
{
    Controller(ServiceRegistry &registry, Journal &journal) : registry(registry), journal(journal) {}
    ~Controller() { journal.events << QStringLiteral("~controller"); }
    // Each bool is formatted as 1 or 0, so "start:1:1" means the controller found itself and
    // Storage was already registered when the hook ran.
    void onStart()
    {
        journal.events << QStringLiteral("start:%1:%2")
                              .arg(registry.find<Controller>() == this)
                              .arg(registry.isRegistered<Storage>());
    }
    ServiceRegistry &registry;
    Journal &journal;
};

// Derived only inherits the constructors. It is used to show that a subclass gets its own
// registration.
struct Derived : Storage
{
    using Storage::Storage;
};

TEST(ServiceRegistry, PutFindAndAskByExactType)
{
    Journal journal;
    ServiceRegistry registry;
    EXPECT_FALSE(registry.isRegistered<Storage>());
    EXPECT_EQ(registry.find<Storage>(), nullptr);

    Storage *storage = registry.put(std::make_shared<Storage>(journal));
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(registry.isRegistered<Storage>());
    EXPECT_EQ(registry.find<Storage>(), storage);
    // Lookups are by the exact type: a derived type is a registration of its own.
    EXPECT_FALSE(registry.isRegistered<Derived>());
    Storage *derived = registry.put(std::make_unique<Derived>(journal, QStringLiteral("derived")));
    EXPECT_NE(derived, storage);
    EXPECT_EQ(registry.find<Storage>(), storage);

    // A null pointer is not stored and gives nullptr back. The size of 2 counts Storage and
    // Derived.
    EXPECT_EQ(registry.put(std::shared_ptr<Controller>()), nullptr);
    EXPECT_FALSE(registry.isRegistered<Controller>());
    EXPECT_EQ(registry.size(), 2u);
}

TEST(ServiceRegistry, SecondPutChangesNothing)
{
    Journal journal;
    ServiceRegistry registry;
    Storage *first = registry.put(std::make_shared<Storage>(journal, QStringLiteral("first")));
    auto second = std::make_shared<Storage>(journal, QStringLiteral("second"));
    std::weak_ptr<Storage> secondAlive = second;
    // The second put returns the instance already held. The new one is dropped at once, as the
    // expired weak_ptr and its "~second" entry show.
    EXPECT_EQ(registry.put(std::move(second)), first);
    EXPECT_TRUE(secondAlive.expired());
    EXPECT_EQ(journal.events, QStringList{QStringLiteral("~second")});
    EXPECT_EQ(registry.find<Storage>(), first);
    // A null put keeps the registered one too.
    EXPECT_EQ(registry.put(std::shared_ptr<Storage>()), first);

    // The start hook runs once, for the instance that was registered.
    registry.put(std::make_shared<Controller>(registry, journal));
    // The second Controller is dropped without its hook running. The size of 2 counts Storage and
    // Controller.
    registry.put(std::make_shared<Controller>(registry, journal));
    EXPECT_EQ(journal.events.filter(QStringLiteral("start")), QStringList{QStringLiteral("start:1:1")});
    EXPECT_EQ(registry.size(), 2u);
}

TEST(ServiceRegistry, KeepsOrderAndReleasesNewestFirst)
{
    Journal journal;
    {
        ServiceRegistry registry;
        registry.put(std::make_shared<Storage>(journal));
        registry.put(std::make_shared<Controller>(registry, journal));
        registry.put(std::make_shared<Derived>(journal, QStringLiteral("derived")));
        const std::vector<std::type_index> expected = {typeid(Storage), typeid(Controller),
                                                       typeid(Derived)};
        EXPECT_EQ(registry.registrationOrder(), expected);
        // Clears the journal so only the destruction events at the end of the scope are compared.
        journal.events.clear();
    }
    // Instances are destroyed in the reverse of registration order.
    EXPECT_EQ(journal.events, (QStringList{QStringLiteral("~derived"), QStringLiteral("~controller"),
                                           QStringLiteral("~storage")}));
}

} // namespace
