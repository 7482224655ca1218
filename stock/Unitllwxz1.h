#pragma once

#include "documents/DocumentBrowse.h"

class DBEdit;

// The price adjustment browse form: one committed adjustment at a time, walking
// whatever list the opener left in DM1.AQwxzz.
class TFllwxz1 final : public TDocumentBrowse
{
    Q_OBJECT
public:
    explicit TFllwxz1(QWidget* parent = nullptr);

    DBEdit* DBEdit1 = nullptr;  // dh
    DBEdit* DBEdit2 = nullptr;  // kdrq
    DBEdit* DBEdit3 = nullptr;  // ghs
    DBEdit* DBEdit4 = nullptr;  // flrq
    DBEdit* DBEdit5 = nullptr;  // flfs
    DBEdit* DBEdit6 = nullptr;  // ygfl
    DBEdit* DBEdit7 = nullptr;  // ybfl
    DBEdit* DBEdit8 = nullptr;  // yjfl
    DBEdit* DBEdit9 = nullptr;  // qk
    DBEdit* DBEdit10 = nullptr; // hjje
    DBEdit* DBEdit11 = nullptr; // zd
    DBEdit* DBEdit12 = nullptr; // sh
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

extern TFllwxz1* Fllwxz1;
