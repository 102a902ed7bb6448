// The recording stand-in of the main library for tests of the program's windows: the
// client is pointed at it for the object's lifetime, and the string commands it
// received are read back with their value-string fields.
#pragma once

#include "foundation/LibImportKivo.h"
#include "foundation/LibValuesInString.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <initializer_list>
#include <utility>

struct TFakeCommand
{
    QString Name;
    QMap<QString, QString> Fields;

    QString operator[](const QString &key) const { return Fields.value(key); }
};

class TFakeMainLibrary
{
public:
    TFakeMainLibrary()
    {
        BindMainLibrary();
        SetMainLibraryFolder(QStringLiteral(ORNAVIK_FAKE_MAIN_LIBRARIES "/recording"));
        EnsureMainLibrary();
        EXPECT_NE(MainLibraryModule(), nullptr);
        if (auto reset = Export<void (*)()>("FakeReset"))
            reset();
    }

    // InputOutputStr answers number and these fields for the command.
    void Answer(const char *command, int number, std::initializer_list<std::pair<QString, QString>> fields)
    {
        TStringSet answer;
        for (const auto &[name, value] : fields)
            answer.FindOrAdd(name)->SetValue(value);
        Export<void (*)(const char *, int32_t, const char *)>("FakeAnswer")(command, number,
                                                                          answer.GetText().toUtf8().constData());
    }
    void FieldList(const QString &text) { Export<void (*)(const char *)>("FakeFieldList")(text.toUtf8().constData()); }
    // "SetFormulsCNN" calls the host back with this formulas text and recalculates.
    void RecalcWith(const QString &formulas)
    {
        Export<void (*)(const char *)>("FakeRecalcWith")(formulas.toUtf8().constData());
    }
    void Status(const char *exportName, int32_t status)
    {
        Export<void (*)(const char *, int32_t)>("FakeStatus")(exportName, status);
    }

    // Every call since the last Clear, as the export's name and its arguments.
    QList<QStringList> Calls() const
    {
        QList<QStringList> calls;
        const int count = Export<int32_t (*)()>("FakeCallCount")();
        for (int i = FCleared; i < count; ++i)
            calls.append(QString::fromUtf8(Export<const char *(*)(int32_t)>("FakeCall")(i)).split(QChar(0x1f)));
        return calls;
    }
    // The string commands in order, with their fields.
    QList<TFakeCommand> Commands() const
    {
        QList<TFakeCommand> commands;
        for (const QStringList &call : Calls()) {
            if (call.value(0) != QLatin1String("InputOutputStr"))
                continue;
            TFakeCommand command { call.value(1), {} };
            TStringSet fields;
            fields.SetText(call.value(2));
            for (int i = 0; i < fields.Count(); ++i)
                command.Fields.insert(fields.Field(i)->Name(), fields.Field(i)->GetValue());
            commands.append(command);
        }
        return commands;
    }
    QStringList CommandNames() const
    {
        QStringList names;
        for (const TFakeCommand &command : Commands())
            names.append(command.Name);
        return names;
    }
    // Forgets the calls so far; the answers stay.
    void Clear() { FCleared = Export<int32_t (*)()>("FakeCallCount")(); }

private:
    template<typename Proc> Proc Export(const char *name) const
    {
        void *module = MainLibraryModule();
        auto proc = module ? reinterpret_cast<Proc>(dlsym(module, name)) : nullptr;
        EXPECT_NE(proc, nullptr) << name;
        return proc;
    }

    int FCleared = 0;
};
