#pragma once

#include "documents/DocumentBrowse.h"

class DBEdit;

// The purchase return browse form: one committed return at a time, walking whatever
// list the opener left in DM1.AQcgtz.
class TFllcgt1 final : public TDocumentBrowse
{
    Q_OBJECT
public:
    explicit TFllcgt1(QWidget* parent = nullptr);

    DBEdit* DBEdit1 = nullptr;  // kdrq
    DBEdit* DBEdit2 = nullptr;  // dh
    DBEdit* DBEdit3 = nullptr;  // ck
    DBEdit* DBEdit4 = nullptr;  // ghs
    DBEdit* DBEdit5 = nullptr;  // yjtk
    DBEdit* DBEdit6 = nullptr;  // tkrq
    DBEdit* DBEdit7 = nullptr;  // tkfs
    DBEdit* DBEdit8 = nullptr;  // ygtk
    DBEdit* DBEdit9 = nullptr;  // ybtk
    DBEdit* DBEdit10 = nullptr; // qk
    DBEdit* DBEdit11 = nullptr; // hjje
    DBEdit* DBEdit12 = nullptr; // zd
    DBEdit* DBEdit13 = nullptr; // sh
    DBEdit* DBEdit14 = nullptr; // zk
    DBGrid* DBGrid1 = nullptr;
    DBNavigator* DBNavigator1 = nullptr;
    BitBtn* BitBtn1 = nullptr; // 第一单
    BitBtn* BitBtn2 = nullptr; // 上一单
    BitBtn* BitBtn3 = nullptr; // 下一单
    BitBtn* BitBtn4 = nullptr; // 最后一单
    BitBtn* BitBtn5 = nullptr; // 打印本单
    BitBtn* BitBtn6 = nullptr; // 退出

    void BitBtn1Click() { MoveClick(BrowseMove::First); }
    void BitBtn2Click() { MoveClick(BrowseMove::Prior); }
    void BitBtn3Click() { MoveClick(BrowseMove::Next); }
    void BitBtn4Click() { MoveClick(BrowseMove::Last); }
    void BitBtn5Click() { PrintClick(); }
    void BitBtn6Click() { CloseClick(); }

protected:
    void PrintDocument() override;
};

extern TFllcgt1* Fllcgt1;
