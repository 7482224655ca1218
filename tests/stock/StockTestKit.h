#pragma once

#include "PurchaseTestKit.h"

#include "forms/Form.h"

#include <QtCore/QDate>
#include <QtCore/QString>

#include <functional>

// What the stock form tests share: the masters the lookups list, stock rows written
// straight into the file, and a form shown modally with the operator's steps inside.
class StockTest : public PurchaseTest
{
protected:
    static QString today() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

    // A supplier "华强通讯", warehouses "一号库" and "二号库", the handler "李明", the
    // colour "黑色" and the configuration "标配".
    void masters()
    {
        supplier(QStringLiteral("华强通讯"));
        warehouse(QStringLiteral("一号库"));
        warehouse(QStringLiteral("二号库"));
        staff(QStringLiteral("李明"));
        insert(QStringLiteral("yssz"), {{QStringLiteral("mc"), QStringLiteral("黑色")}});
        insert(QStringLiteral("pzsz"), {{QStringLiteral("mc"), QStringLiteral("标配")}});
    }

    struct Stock {
        QString code;
        QString category = QStringLiteral("配件");
        QString brand = QStringLiteral("诺基亚");
        QString model = QStringLiteral("BL-5C");
        double quantity = 1;
        double amount = 100;
        QString warehouse = QStringLiteral("一号库");
        QString supplier = QStringLiteral("华强通讯");
        QString number = QStringLiteral("直接入库");
        QString date = today();
        QString colour = QStringLiteral("无");
        QString config = QStringLiteral("无");
        QString note = {};
    };
    qlonglong stockRow(const Stock& s)
    {
        const qlonglong units = qlonglong(s.amount * 10000 + 0.5);
        const qlonglong price =
            s.quantity == 0 ? 0 : qlonglong(s.amount / s.quantity * 10000 + 0.5);
        return insert(QStringLiteral("kcfx"), {{QStringLiteral("ch"), s.code},
                                               {QStringLiteral("lb"), s.category},
                                               {QStringLiteral("pp"), s.brand},
                                               {QStringLiteral("gg"), s.model},
                                               {QStringLiteral("ys"), s.colour},
                                               {QStringLiteral("pz"), s.config},
                                               {QStringLiteral("dw"), QStringLiteral("个")},
                                               {QStringLiteral("bz"), s.note},
                                               {QStringLiteral("sl"), s.quantity},
                                               {QStringLiteral("dj"), price},
                                               {QStringLiteral("je"), units},
                                               {QStringLiteral("zk"), 100.0},
                                               {QStringLiteral("ghs"), s.supplier},
                                               {QStringLiteral("ck"), s.warehouse},
                                               {QStringLiteral("kdrq"), s.date},
                                               {QStringLiteral("jsr"), QStringLiteral("李明")},
                                               {QStringLiteral("dh"), s.number}});
    }

    // One showing of a form in which `steps` act as the operator; closed after.
    void inForm(Form& form, const std::function<void()>& steps)
    {
        dialogs().queueModal([steps](Form&) {
            steps();
            return int(mrCancel);
        });
        ShowModal(form);
    }
    // The next modal show runs `steps` inside it (and is closed after unless it closed).
    void next(const std::function<void()>& steps)
    {
        dialogs().queueModal([steps](Form&) {
            steps();
            return int(mrNone);
        });
    }

    QString lastText() { return dialogs().lastMessage().text; }
    QString lastCaption() { return dialogs().lastMessage().caption; }
    QVariant value(const QString& table, const QString& column, qlonglong id)
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE id = ?").arg(column, table), {id});
    }
};
