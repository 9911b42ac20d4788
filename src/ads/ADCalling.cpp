#include "ads/ADCalling.h"

#include "ads/KeepAcrossLoads.h"
#include "platform/core/Inspector.h"
#include "platform/core/Log.h"

void ADCalling::Awake() { RegisterKeptInstance(*this, Instance); }

void ADCalling::DestroyMenuAd() { ty::Log::Info("ADCalling.DestroyMenuAd"); }
void ADCalling::GameWinPanel() { ty::Log::Info("ADCalling.GameWinPanel"); }
void ADCalling::GameFailPanel() { ty::Log::Info("ADCalling.GameFailPanel"); }
void ADCalling::GamePausePanel() { ty::Log::Info("ADCalling.GamePausePanel"); }
void ADCalling::Resume() { ty::Log::Info("ADCalling.Resume"); }
void ADCalling::Home() { ty::Log::Info("ADCalling.Home"); }
void ADCalling::SettingPanel() { ty::Log::Info("ADCalling.SettingPanel"); }
void ADCalling::MenuBack() { ty::Log::Info("ADCalling.MenuBack"); }
void ADCalling::MapPanel() { ty::Log::Info("ADCalling.MapPanel"); }
void ADCalling::ExitPanel() { ty::Log::Info("ADCalling.ExitPanel"); }
void ADCalling::LoadingPanel() { ty::Log::Info("ADCalling.LoadingPanel"); }

TY_REFLECT(ADCalling) {
    r.Instance(&ADCalling::Instance);
    r.Op("DestroyMenuAd", &ADCalling::DestroyMenuAd);
    r.Op("GameWinPanel", &ADCalling::GameWinPanel);
    r.Op("GameFailPanel", &ADCalling::GameFailPanel);
    r.Op("GamePausePanel", &ADCalling::GamePausePanel);
    r.Op("Resume", &ADCalling::Resume);
    r.Op("Home", &ADCalling::Home);
    r.Op("SettingPanel", &ADCalling::SettingPanel);
    r.Op("MenuBack", &ADCalling::MenuBack);
    r.Op("MapPanel", &ADCalling::MapPanel);
    r.Op("ExitPanel", &ADCalling::ExitPanel);
    r.Op("LoadingPanel", &ADCalling::LoadingPanel);
}
