/*
 * Declares a single registration function and includes no other header.
 */
#pragma once
void RegisterBuildList();
