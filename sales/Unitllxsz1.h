#pragma once

#include "documents/DocumentBrowse.h"

class DBEdit;

// The sales browse form: one committed sale at a time, walking whatever list the
// opener left in DM1.AQxszz.
class TFllxsz1 final : public TDocumentBrowse
{
    Q_OBJECT
public:
    explicit TFllxsz1(QWidget* parent = nullptr);

    DBEdit* DBEdit1 = nullptr;  // dh
    DBEdit* DBEdit2 = nullptr;  // kdrq
    DBEdit* DBEdit3 = nullptr;  // ck
    DBEdit* DBEdit4 = nullptr;  // kh
    DBEdit* DBEdit5 = nullptr;  // skrq
    DBEdit* DBEdit6 = nullptr;  // skfs
    DBEdit* DBEdit7 = nullptr;  // hjje
    DBEdit* DBEdit8 = nullptr;  // ygsk
    DBEdit* DBEdit9 = nullptr;  // ybsk
    DBEdit* DBEdit10 = nullptr; // yjsk
    DBEdit* DBEdit11 = nullptr; // qk
    DBEdit* DBEdit12 = nullptr; // zd
    DBEdit* DBEdit13 = nullptr; // sh
    DBEdit* DBEdit14 = nullptr; // sfkp
    DBEdit* DBEdit15 = nullptr; // zk
    DBEdit* DBEdit16 = nullptr; // tcbj
    DBEdit* DBEdit17 = nullptr; // shje
    DBEdit* DBEdit18 = nullptr; // hjje (tax base)
    DBEdit* DBEdit19 = nullptr; // shuil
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

extern TFllxsz1* Fllxsz1;
