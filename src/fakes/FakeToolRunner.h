#pragma once

#include "platform/DefaultsTool.h"
#include "platform/ToolRunner.h"

#include <functional>
#include <memory>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QWaitCondition>

// A ToolRunner that starts nothing. Every call is recorded; the answer comes from a handler
// (by default: started, exit 0, no output). Programs marked missing fail to start with
// "No such file or directory". Safe from several threads at once.
class FakeToolRunner final : public ToolRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
    };
    using Handler = std::function<ToolResult(const QString& program, const QStringList& args)>;

    void setHandler(Handler handler) {
        QMutexLocker lock(&m_mutex);
        m_handler = std::move(handler);
    }
    void setMissing(const QString& program, bool missing = true) {
        QMutexLocker lock(&m_mutex);
        if (missing)
            m_missing.insert(program);
        else
            m_missing.remove(program);
    }
    QList<Call> calls() const {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // The argument lists of the calls whose first argument is `command`, in call order.
    QList<QStringList> commands(const QString& command) const {
        QList<QStringList> out;
        for (const Call& c : calls()) {
            if (c.arguments.value(0) == command)
                out << c.arguments;
        }
        return out;
    }
    void clearCalls() {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }

    ToolResult run(const QString& program, const QStringList& arguments, int) override {
        Handler handler;
        {
            QMutexLocker lock(&m_mutex);
            m_calls.append({program, arguments});
            if (m_missing.contains(program)) {
                ToolResult r;
                r.startError = QStringLiteral("No such file or directory");
                return r;
            }
            handler = m_handler;
        }
        if (handler)
            return handler(program, arguments);
        return succeeded({});
    }

    static ToolResult succeeded(const QByteArray& output) {
        ToolResult r;
        r.started = true;
        r.exitedNormally = true;
        r.exitCode = 0;
        r.standardOutput = output;
        return r;
    }
    static ToolResult exited(int code, const QByteArray& output, const QByteArray& error) {
        ToolResult r = succeeded(output);
        r.exitCode = code;
        r.standardError = error;
        return r;
    }

    // Holds the tool runs that pass it until the test lets them through, so a test sees what
    // shows while a tool runs. A hang guard: a run held for `guardMs` goes on all the same and
    // opens the gate for every run after it (guardExpired() then says so), so code that waits
    // for the tool where it should not fails its test instead of hanging it.
    class Gate {
    public:
        explicit Gate(int guardMs = 10'000) : m_guardMs(guardMs) {}
        // Lets `count` more runs through, held ones first.
        void release(int count = 1) {
            QMutexLocker lock(&m_mutex);
            m_allowed += count;
            m_changed.wakeAll();
        }
        // Lets every run through from now on.
        void open() {
            QMutexLocker lock(&m_mutex);
            m_open = true;
            m_changed.wakeAll();
        }
        // The runs held now.
        int held() const {
            QMutexLocker lock(&m_mutex);
            return m_held;
        }
        bool guardExpired() const {
            QMutexLocker lock(&m_mutex);
            return m_expired;
        }
        // Blocks the calling run until it may go.
        void pass() {
            QMutexLocker lock(&m_mutex);
            ++m_held;
            const QDeadlineTimer guard(m_guardMs);
            while (!m_open && m_allowed == 0) {
                if (!m_changed.wait(&m_mutex, guard)) {
                    m_expired = m_open = true;
                    break;
                }
            }
            if (!m_open)
                --m_allowed;
            --m_held;
        }

    private:
        mutable QMutex m_mutex;
        QWaitCondition m_changed;
        int m_guardMs;
        int m_allowed = 0;
        int m_held = 0;
        bool m_open = false;
        bool m_expired = false;
    };

    // `inner` behind the gate for the runs whose first argument is one of `commands` (every run
    // when empty).
    static Handler gated(std::shared_ptr<Gate> gate, Handler inner, QStringList commands = {}) {
        return [gate = std::move(gate), inner = std::move(inner),
                commands = std::move(commands)](const QString& program, const QStringList& args) {
            if (commands.isEmpty() || commands.contains(args.value(0)))
                gate->pass();
            return inner(program, args);
        };
    }

    // A handler that behaves as the defaults tool over the store in `folder`, in-process.
    static Handler defaultsTool(const QString& folder) {
        return [folder](const QString&, const QStringList& args) {
            const DefaultsTool::Outcome o = DefaultsTool::run(args, folder);
            return exited(o.exitCode, o.standardOutput, o.standardError);
        };
    }

private:
    mutable QMutex m_mutex;
    Handler m_handler;
    QSet<QString> m_missing;
    QList<Call> m_calls;
};
