#include "bccatalog/BCCatalog.h"
static const tag_BCInfo info{0,0,0,"1:1","h",1,1,0,"x"};
static const tag_BCInfo ean{0,0,14,"1:2:3:4","h",4,4,13,"4006381333931"};
static const char* names[112]; static const wchar_t* wn[112];
const tag_BCInfo* BCGetBCInfoByType(int t){ return t==13?&ean:&info; }
int BCGetBCTypeCount(){return 112;}
const char* const* BCGetBCNameListA(){ for(auto&n:names) n="x"; return names;}
const wchar_t* const* BCGetBCNameListW(){ for(auto&n:wn) n=L"x"; return wn;}
const wchar_t* const* BCGetBCDefaultDataListW(){return BCGetBCNameListW();}
int BCGetCDTypeCount(){return 28;}
const char* const* BCGetCDNameListA(){return BCGetBCNameListA();}
const wchar_t* const* BCGetCDNameListW(){return BCGetBCNameListW();}
void DeleteBCNameLists(){} void DeleteBCDefaultDataLists(){} void DeleteCDNameLists(){}
