/*
 * Keeps the forms and the data module made at start-up alive in a registry, and creates them from
 * a fixed table of class names. CreateForms walks CreationTable row by row and looks up each class
 * in FormFactories. Each factory adopts its new object into the registry, which records the object
 * and the global pointer it set. FindForm looks classes up through the registry made last, reached
 * through FormRegistry::current. Destroying a registry empties it newest first, nulling each
 * global before its object goes, and makes the previously current registry current again.
 */
#include "core/FormRegistry.h"

FormRegistry::~FormRegistry()
{
    // The objects go while this registry is still current, so a destructor that calls FindForm
    // still reaches this registry as it empties.
    clear();
    // Only the current registry restores its predecessor; one destroyed while a newer registry is
    // current leaves current untouched.
    if (s_current == this) {
        s_current = m_previous;
    }
}

// Matches the runtime class name from the Qt meta-object, so an object is found under its
// most-derived class. The scan runs in creation order, so with two objects of one class the older
// one is returned.
QObject* FormRegistry::find(const QString& className) const
{
    for (const Owned& owned : m_owned) {
        if (QString::fromLatin1(owned.object->metaObject()->className()) == className) {
            return owned.object.get();
        }
    }
    return nullptr;
}

QStringList FormRegistry::createdClasses() const
{
    QStringList classes;
    for (const Owned& owned : m_owned) {
        classes << QString::fromLatin1(owned.object->metaObject()->className());
    }
    return classes;
}

QObject* FindForm(const QString& className)
{
    FormRegistry* registry = FormRegistry::current();
    // With no live registry, before start-up or after the last one is destroyed, every lookup
    // yields nullptr.
    return registry ? registry->find(className) : nullptr;
}

void FormRegistry::clear()
{
    // Objects are taken off the back one at a time, newest first, so each is destroyed while
    // everything created before it still exists and can be found.
    while (!m_owned.empty()) {
        // Moving the entry out before popping means the vector no longer lists the object while it
        // is destroyed, so a find() from its destructor cannot return it.
        Owned owned = std::move(m_owned.back());
        m_owned.pop_back();
        // The global is set to nullptr before the object is deleted, so code reached during
        // deletion never sees the object through the global.
        owned.reset();
        owned.object.reset();
    }
}

const FormFactories::Factory* FormFactories::find(const QString& className) const
{
    // Returns nullptr for an unregistered name; otherwise a pointer into the map, so a later add()
    // under the same name changes what it points at.
    const auto it = m_factories.find(className);
    return it == m_factories.end() ? nullptr : &it->second;
}

// Built once, on the first call, as a function-local static; every caller gets the same vector, so
// CreateForms and MissingFactories follow one order.
const std::vector<CreationRow>& CreationTable()
{
    // Up to 57 the bar moves once every two creations, from 58 on once every
    // creation; 59 is never set.
    static const std::vector<CreationRow> table = {
        {{QStringLiteral("TFmain"), QStringLiteral("TFlxxz1")}, 1},
        {{QStringLiteral("TDM1"), QStringLiteral("TFsjdc1")}, 2},
        {{QStringLiteral("TFcgfltj1"), QStringLiteral("TFxsfltj1")}, 3},
        {{QStringLiteral("TFkcfltj1"), QStringLiteral("TFdyxtxp1")}, 4},
        {{QStringLiteral("TFthmx2"), QStringLiteral("TFxgch1")}, 5},
        {{QStringLiteral("TFhhmx22"), QStringLiteral("TFchgz1")}, 6},
        {{QStringLiteral("TFdycgfx1"), QStringLiteral("TFdyxsfx1")}, 7},
        {{QStringLiteral("TFdyctfx1"), QStringLiteral("TFdyxtfx1")}, 8},
        {{QStringLiteral("TFdydbfx1"), QStringLiteral("TFdydjfx1")}, 9},
        {{QStringLiteral("TFdycghz1"), QStringLiteral("TFdykcfx1")}, 10},
        {{QStringLiteral("TFdyxshz1"), QStringLiteral("TFdykchz1")}, 11},
        {{QStringLiteral("TFcxkhysz"), QStringLiteral("TFcxghsyfz")}, 12},
        {{QStringLiteral("TFdykcbj1"), QStringLiteral("TFdychgz1")}, 13},
        {{QStringLiteral("TFdykhysz"), QStringLiteral("TFdyghsyfz")}, 14},
        {{QStringLiteral("TFdyfkmx1"), QStringLiteral("TFdyflmx1")}, 15},
        {{QStringLiteral("TFdytkmx1"), QStringLiteral("TFdyskmx1")}, 16},
        {{QStringLiteral("TFdytxmx1"), QStringLiteral("TFsjpzsz1")}, 17},
        {{QStringLiteral("TFspsz1"), QStringLiteral("TFcksz")}, 18},
        {{QStringLiteral("TFygsz1"), QStringLiteral("TFppsz1")}, 19},
        {{QStringLiteral("TFyssz1"), QStringLiteral("TFxzpp1")}, 20},
        {{QStringLiteral("TFcgfx1"), QStringLiteral("TFcghz1")}, 21},
        {{QStringLiteral("TFxsfx1"), QStringLiteral("TFyfgl1")}, 22},
        {{QStringLiteral("TFysgl1"), QStringLiteral("TFxshz1")}, 23},
        {{QStringLiteral("TFdbfx1"), QStringLiteral("TFdjfx1")}, 24},
        {{QStringLiteral("TFctfx1"), QStringLiteral("TFxtfx1")}, 25},
        {{QStringLiteral("TFyfzd1"), QStringLiteral("TFytzd1")}, 26},
        {{QStringLiteral("TFyflzd1"), QStringLiteral("TFfkmx1")}, 27},
        {{QStringLiteral("TFtkmx1"), QStringLiteral("TFflmx")}, 28},
        {{QStringLiteral("TFskmx1"), QStringLiteral("TFyszd1")}, 29},
        {{QStringLiteral("TFxtkmx1"), QStringLiteral("TFxtzd1")}, 30},
        {{QStringLiteral("TFkchz1"), QStringLiteral("TFkcbj1")}, 31},
        {{QStringLiteral("TFsjqk1"), QStringLiteral("TFthmx1")}, 32},
        {{QStringLiteral("TFhhmx1"), QStringLiteral("TFdykh2")}, 33},
        {{QStringLiteral("TFkcdy1"), QStringLiteral("TFdwsz1")}, 34},
        {{QStringLiteral("TFcgzw"), QStringLiteral("TFxszw")}, 35},
        {{QStringLiteral("TFwxzw"), QStringLiteral("TFygzw")}, 36},
        {{QStringLiteral("TFjtzw"), QStringLiteral("TFtjcgz")}, 37},
        {{QStringLiteral("TFcgmx1"), QStringLiteral("TFtjjtz")}, 38},
        {{QStringLiteral("TFtjxsz"), QStringLiteral("TFcgfk1")}, 39},
        {{QStringLiteral("TFsccgz"), QStringLiteral("TFcxcgz")}, 40},
        {{QStringLiteral("TFcxxsz"), QStringLiteral("TFscxsz")}, 41},
        {{QStringLiteral("TFxssk1"), QStringLiteral("TFtjwxz")}, 42},
        {{QStringLiteral("TFcxwxz"), QStringLiteral("TFscwxz")}, 43},
        {{QStringLiteral("TFwxsk1"), QStringLiteral("TFyghk1")}, 44},
        {{QStringLiteral("TFcxjtz"), QStringLiteral("TFscjtz")}, 45},
        {{QStringLiteral("TFtjygz"), QStringLiteral("TFscygz")}, 46},
        {{QStringLiteral("TFcxygz"), QStringLiteral("TFxsmx1")}, 47},
        {{QStringLiteral("TFwxmx1"), QStringLiteral("TFjtmx1")}, 48},
        {{QStringLiteral("TFygmx1"), QStringLiteral("TFygjk1")}, 49},
        {{QStringLiteral("TFdycgz1"), QStringLiteral("TFdyxsz1")}, 50},
        {{QStringLiteral("TFdywxz1"), QStringLiteral("TFdyjtz1")}, 51},
        {{QStringLiteral("TFdyygz1"), QStringLiteral("TFdycgz2")}, 52},
        {{QStringLiteral("TFdywxz2"), QStringLiteral("TFdyxsz2")}, 53},
        {{QStringLiteral("TFdyygz2"), QStringLiteral("TFdyjtz2")}, 54},
        {{QStringLiteral("TFckgl1"), QStringLiteral("TFgsfk1")}, 55},
        {{QStringLiteral("TFsprk1"), QStringLiteral("TFyhsz")}, 56},
        {{QStringLiteral("TFdl1"), QStringLiteral("TFllcgz1")}, 57},
        {{QStringLiteral("TFllxsz1")}, 58},
        {{QStringLiteral("TFllwxz1")}, 60},
        {{QStringLiteral("TFgy")}, 61},
        {{QStringLiteral("TFllygz1")}, 62},
        {{QStringLiteral("TFlljtz1")}, 63},
        {{QStringLiteral("TFghsxx1")}, 64},
        {{QStringLiteral("TFkhxx1")}, 65},
        {{QStringLiteral("TFtjghs1")}, 66},
        {{QStringLiteral("TFtjkh1")}, 67},
        {{QStringLiteral("TFllghs1")}, 68},
        {{QStringLiteral("TFcxghs")}, 69},
        {{QStringLiteral("TFscghs")}, 70},
        {{QStringLiteral("TFllkh1")}, 71},
        {{QStringLiteral("TFcxkh")}, 72},
        {{QStringLiteral("TFsckh")}, 73},
        {{QStringLiteral("TFcgtk1")}, 74},
        {{QStringLiteral("TFtjcgtk1")}, 75},
        {{QStringLiteral("TFxtsk1")}, 76},
        {{QStringLiteral("TFxstk1")}, 77},
        {{QStringLiteral("TFcgtmx")}, 78},
        {{QStringLiteral("TFsccgt")}, 79},
        {{QStringLiteral("TFcxcgt")}, 80},
        {{QStringLiteral("TFllcgt1")}, 81},
        {{QStringLiteral("TFdycgt1")}, 82},
        {{QStringLiteral("TFctfk1")}, 83},
        {{QStringLiteral("TFdycgt2")}, 84},
        {{QStringLiteral("TFtjxst")}, 85},
        {{QStringLiteral("TFscxst")}, 86},
        {{QStringLiteral("TFcxxst")}, 87},
        {{QStringLiteral("TFllxst1")}, 88},
        {{QStringLiteral("TFdyxst1")}, 89},
        {{QStringLiteral("TFdyxst2")}, 90},
        {{QStringLiteral("TFxtmx1")}, 91},
        {{QStringLiteral("TFdyghs2")}, 92},
        {{QStringLiteral("TFdyygz3")}, 93},
        {{QStringLiteral("TFdykc1")}, 94},
        {{QStringLiteral("TFdykc2")}, 95},
        {{QStringLiteral("TFdykc3")}, 96},
        {{QStringLiteral("TFdykc4")}, 97},
        {{QStringLiteral("TFdyghs1")}, 98},
        {{QStringLiteral("TFdykh1")}, 99},
        {{QStringLiteral("TFqxsz1")}, 100},
    };
    return table;
}

QStringList MissingFactories(const FormFactories& factories)
{
    QStringList missing;
    // Walks the same table CreateForms uses, so an empty result means every class it will try has
    // a factory; a name listed in two rows would be reported twice.
    for (const CreationRow& row : CreationTable()) {
        for (const QString& className : row.classes) {
            if (!factories.find(className)) {
                missing << className;
            }
        }
    }
    return missing;
}

bool CreateForms(const FormFactories& factories, FormRegistry& registry,
                 const std::function<void(int)>& progress)
{
    // For example, for the row {TFmain, TFlxxz1} with position 1, both factories run in that
    // order, and only then is progress told 1.
    for (const CreationRow& row : CreationTable()) {
        for (const QString& className : row.classes) {
            if (const FormFactories::Factory* factory = factories.find(className)) {
                // A failure returns at once; objects adopted before it stay in the registry and
                // are destroyed with it, not here.
                if (!(*factory)(registry)) {
                    return false;
                }
            }
        }
        // Progress is told even for a row whose classes all lacked factories, so the bar still
        // advances when a test creates only a few forms.
        if (progress) {
            progress(row.barPosition);
        }
    }
    return true;
}
