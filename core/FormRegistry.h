#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// Owns every form and the data module from start-up to the end of the run, and
// points their global instances (Fmain, DM1, ...) at them. Destroys them in the
// reverse order of creation and clears the global instances again.
class FormRegistry final
{
public:
    // The newest registry is the current one; destroying it makes the one before current again.
    FormRegistry() : m_previous(s_current) { s_current = this; }
    ~FormRegistry();
    FormRegistry(const FormRegistry&) = delete;
    FormRegistry& operator=(const FormRegistry&) = delete;

    template <class T> T* adopt(T* object, T*& global)
    {
        global = object;
        T** slot = &global;
        m_owned.push_back({std::unique_ptr<QObject>(object), [slot] { *slot = nullptr; }});
        return object;
    }
    // The object created for a class; nullptr when there is none.
    QObject* find(const QString& className) const;
    // The classes of the objects held, in the order they were created.
    QStringList createdClasses() const;
    // The registry of the running program (the last one made).
    static FormRegistry* current() { return s_current; }
    void clear();

private:
    struct Owned {
        std::unique_ptr<QObject> object;
        std::function<void()> reset;
    };
    std::vector<Owned> m_owned;
    FormRegistry* m_previous = nullptr;
    static inline FormRegistry* s_current = nullptr;
};

// The form created for a class in the running program; nullptr when none was created.
QObject* FindForm(const QString& className);

// How each form class of the creation table is made. A library registers its own
// forms; the program registers every library's (MissingFactories is then empty).
class FormFactories final
{
public:
    // Returns false when creation failed and start-up must stop (the data module).
    using Factory = std::function<bool(FormRegistry&)>;

    void add(const QString& className, Factory factory)
    {
        m_factories[className] = std::move(factory);
    }
    template <class T> void add(const QString& className, T*& global)
    {
        add(className, [&global](FormRegistry& registry) {
            registry.adopt(new T(), global);
            return true;
        });
    }
    const Factory* find(const QString& className) const;

private:
    std::map<QString, Factory> m_factories;
};

// One row of the creation table: the classes created in this order, then the
// position the splash window's progress bar is set to.
struct CreationRow {
    QStringList classes;
    int barPosition;
};

// The creation order of all 155 forms and the data module.
const std::vector<CreationRow>& CreationTable();

// The classes of the creation table that have no factory, in the table's order.
QStringList MissingFactories(const FormFactories& factories);

// Creates what the table lists, row by row, telling `progress` each row's position.
// Stops and returns false at the first factory that fails. A class without a factory
// is passed over, so that a test can create a few forms; the program refuses to start
// when MissingFactories is not empty.
bool CreateForms(const FormFactories& factories, FormRegistry& registry,
                 const std::function<void(int)>& progress = {});
