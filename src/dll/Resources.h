#pragma once
// The identifiers of the plug-in's resources (Sonvira.rc); plain defines, since the resource
// compiler reads this file too.
#define IDI_SONVIRA_WINDOW 101
#define IDI_SONVIRA_FRAME0 102
#define IDI_SONVIRA_FRAME1 103
#define IDI_SONVIRA_DISABLED 104
#define IDI_SONVIRA_HTTP_POST 105
#define IDI_SONVIRA_FTP 106
#define IDI_SONVIRA_LOCAL_SAVE 107
#define IDB_SONVIRA_HEADER 110
