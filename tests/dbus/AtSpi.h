#pragma once

// The accessibility bus as a screen reader reaches it: where it is, the events it asks the
// bridges for, and the names it asks back for.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QStringList>

namespace atspi {

// The accessibility bus's address, asked of the session bus; empty where it has none.
inline QString busAddress(const QDBusConnection& session, int timeoutMs) {
    const QDBusMessage reply =
        session.call(QDBusMessage::createMethodCall(
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                         QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                     QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
               ? reply.arguments().at(0).toString()
               : QString();
}

// Asks the registry for these events ("object:state-changed"): a bridge sends an event only
// while a listener has asked for it. Whether the registry took every request.
inline bool subscribe(const QDBusConnection& bus, const QStringList& kinds) {
    bool taken = true;
    for (const QString& kind : kinds) {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        call << kind << QStringList() << QString();
        taken = bus.call(call, QDBus::Block, 10000).type() == QDBusMessage::ReplyMessage && taken;
    }
    return taken;
}

// The accessible name of the object at `path` of `service`; empty when it gives none.
inline QString nameOf(const QDBusConnection& bus, const QString& service, const QString& path,
                      int timeoutMs = 5000) {
    QDBusMessage ask = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    ask << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
    const QDBusMessage reply = bus.call(ask, QDBus::Block, timeoutMs);
    return reply.arguments().isEmpty()
               ? QString()
               : qvariant_cast<QDBusVariant>(reply.arguments().at(0)).variant().toString();
}

} // namespace atspi
